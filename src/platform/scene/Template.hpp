#pragma once
// A template: a pattern of a SceneObject tree kept among the assets, of
// which copies are spawned. Scene files give templates from JSON; tests may
// build them in code.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ff {

class SceneObject;
class World;

class Template {
  public:
    virtual ~Template() = default;
    virtual std::string_view Name() const = 0;
    // A detached, not yet active copy; nullptr with `error` filled on failure.
    virtual std::unique_ptr<SceneObject> Build(World& world, std::string& error) const = 0;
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
