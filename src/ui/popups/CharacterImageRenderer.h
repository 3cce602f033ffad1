#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Object.h"
#include "foundation/data/EquipmentPart.h"
#include "foundation/util/JobType.h"
#include "ui/framework/UIBase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Dataset {
struct UniformInfoGameData;
}

namespace engine {
class Image;
struct Sprite;
} // namespace engine

namespace UI {

// A character picture dressed in the concepts a getter gives per body part: head and head cover from the Head
// concept, body and hands from Body, tool from Tool. A part whose sprite is missing is hidden, except the hands,
// which fall back to the sprites they had in the template.
class CharacterImageRenderer : public UIBase {
public:
    using ConceptGetter = std::function<std::string(Dataset::EquipmentPart)>;

    std::string_view TypeName() const override { return "CharacterImageRenderer"; }
    static const engine::FieldList<CharacterImageRenderer>& Fields();

    void Init(ConceptGetter getter);
    // Every part in the uniform's concept for the job.
    void Init(const Dataset::UniformInfoGameData* uniformInfo, JobType jobType);
    void Refresh();

    // The part name each image takes its sprite by.
    const std::map<const engine::Image*, std::string>& PartNameByImage() const { return partNameByImage; }

protected:
    void Awake() override;
    void DeclareFields(FieldTable& table) override;

private:
    void Dress(engine::Image* image, Dataset::EquipmentPart part);

    engine::Ref<engine::Image> bodyImage;
    engine::Ref<engine::Image> headImage;
    engine::Ref<engine::Image> headCoverImage;
    engine::Ref<engine::Image> toolImage;
    engine::Ref<engine::Image> handLeftImage;
    engine::Ref<engine::Image> handRightImage;
    std::shared_ptr<const engine::Sprite> originalHandLeftSprite;
    std::shared_ptr<const engine::Sprite> originalHandRightSprite;
    ConceptGetter conceptGetter;
    std::map<const engine::Image*, std::string> partNameByImage;
    bool created = false;
};

} // namespace UI
