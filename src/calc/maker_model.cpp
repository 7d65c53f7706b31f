#include "calc/maker_model.h"

namespace zelva {

std::string_view ModelName(MaterialModel model) {
    return model == MaterialModel::Maker ? "maker" : "specified";
}

std::optional<MaterialModel> ModelFromName(std::string_view name) {
    if (name == "specified") return MaterialModel::Specified;
    if (name == "maker") return MaterialModel::Maker;
    return std::nullopt;
}

std::string_view AlSourceName(AlSource source) {
    return source == AlSource::Published ? "published" : "geometry";
}

MakerResult CalculateChokeMaker(DesignSheet& sheet, std::string_view coreName,
                                const MakerOptions& options) {
    (void)coreName;
    (void)options;
    return {CalculateChoke(sheet), {}};  // placeholder until the model is in
}

}  // namespace zelva
