#pragma once
// A template stored as JSON ({"type": "Template", "object": {...}}); each
// copy is built afresh from it, so references inside the copy point to the
// copy's own objects. A template may also be written in place, inside the
// file that uses it; `objectPath` says where its object is in its file.

#include <string>
#include <vector>

#include "platform/data/Json.hpp"
#include "platform/scene/Template.hpp"

namespace ff {

class AssetDatabase;

class JsonTemplate final : public Template {
  public:
    JsonTemplate(std::string name, std::string file, std::vector<std::string> objectPath, Json object,
                 AssetDatabase* assets)
        : name_(std::move(name)),
          file_(std::move(file)),
          objectPath_(std::move(objectPath)),
          object_(std::move(object)),
          assets_(assets) {}

    std::string_view Name() const override { return name_; }
    const std::string& File() const { return file_; }
    const std::vector<std::string>& ObjectPath() const { return objectPath_; }
    const Json& ObjectSpec() const { return object_; }
    std::unique_ptr<SceneObject> Build(World& world, std::string& error) const override;

  private:
    std::string name_;
    std::string file_;
    std::vector<std::string> objectPath_;
    Json object_;
    AssetDatabase* assets_;
};

}  // namespace ff
