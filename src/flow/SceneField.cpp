/*
 * Registers the record's two strings as data fields under their own member names.
 */
#include "flow/SceneField.hpp"

#include "platform/data/TypeRegistry.hpp"

namespace ff {

void SceneField::Describe(TypeBuilder<SceneField>& type) {
    type.Field("m_SceneAsset", &SceneField::m_SceneAsset);
    type.Field("m_SceneName", &SceneField::m_SceneName);
}
FF_REGISTER_RECORD(SceneField)

}  // namespace ff
