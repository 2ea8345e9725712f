#pragma once
// A template: a pattern of a SceneObject tree kept among the assets, of
// which copies are spawned. Scene files give templates from JSON; tests may
// build them in code. A world keeps the copies of templates that can reset
// them (see SpawnPool), so spawning reuses a destroyed copy made as good as
// new instead of building one.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ff {

class SceneObject;
class World;
class ObjectRemap;

class Template : public std::enable_shared_from_this<Template> {
  public:
    virtual ~Template() = default;
    virtual std::string_view Name() const = 0;
    // A detached, not yet active copy; nullptr with `error` filled on failure.
    virtual std::unique_ptr<SceneObject> Build(World& world, std::string& error) const = 0;

    // Whether ResetCopy can make a used copy clean again.
    virtual bool ResetsCopies() const { return false; }
    // Makes `used`, a destroyed copy of the same shape as `pristine` (a copy
    // Build made and nothing touched), exactly what Build makes: fields,
    // names, flags, placements, fresh components and handles. False when it
    // cannot; the copy is then dropped.
    // `scratch` is the caller's, for pairing the two trees' objects.
    virtual bool ResetCopy(SceneObject& /*used*/, const SceneObject& /*pristine*/,
                           ObjectRemap& /*scratch*/) const {
        return false;
    }
};

using TemplateRef = std::shared_ptr<const Template>;

// A template made by a function that fills a fresh object (tests, tools).
class CodeTemplate final : public Template {
  public:
    CodeTemplate(std::string name, std::function<void(SceneObject&)> fill)
        : name_(std::move(name)), fill_(std::move(fill)) {}
    std::string_view Name() const override { return name_; }
    std::unique_ptr<SceneObject> Build(World& world, std::string& error) const override;

  private:
    std::string name_;
    std::function<void(SceneObject&)> fill_;
};

}  // namespace ff
