/*
 * Stores models as property-list dictionaries on disk and feeds them back. Paths come from
 * fileName, which builds on directoryType, so saving, loading and removing agree on one file as
 * long as the model's name and folder answers stay the same. Saving reads the old dictionary first
 * and merges the new entries into it.
 */
#include "locator/LocalSerialization.h"

#include <filesystem>

#include "foundation/AppHome.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"

void LocalSerialization::saveModel(const LocalSerializationProtocal& model) {
    // The result is dropped here; a caller who must know about a failed write calls save itself.
    save(model);
}

void LocalSerialization::loadModel(LocalSerializationProtocal& model) {
    load(model);
}

void LocalSerialization::removeModel(const LocalSerializationProtocal& model) {
    remove(model);
}

std::string LocalSerialization::directoryType(const LocalSerializationProtocal& model) {
    if (model.shouldImportAndExportWithLocalSerialization()) return foundation::AppHome::documentsPath();
    return (std::filesystem::path(foundation::AppHome::libraryPath()) / "Documentation").string();
}

std::string LocalSerialization::fileName(const LocalSerializationProtocal& model) {
    std::string name = model.filenameWithLocalSerialization();
    if (name.empty()) name = model.serializationClassName();
    return (std::filesystem::path(directoryType(model)) / foundation::format("%@.plist", name)).string();
}

bool LocalSerialization::save(const LocalSerializationProtocal& model) {
    foundation::AppHome::createPrivateFolder(directoryType(model));
    const std::string path = fileName(model);
    foundation::Value::Dictionary stored;
    if (auto existing = foundation::readPropertyList(path))
        if (auto dict = existing->asDictionary()) stored = std::move(*dict);
    // With {a:1, b:2} on disk and {b:3} from the model, {a:1, b:3} is written.
    for (auto& [key, value] : model.encoderWithLocalSerialization())
        stored.insert_or_assign(key, value);
    if (!foundation::writePropertyList(path, foundation::Value(std::move(stored)))) {
        foundation::logWarn("locator: cannot write a model file");
        return false;
    }
    return true;
}

void LocalSerialization::load(LocalSerializationProtocal& model) {
    std::optional<foundation::Value::Dictionary> stored;
    // Without a readable file stored stays empty, and the decoder is called all the same.
    if (auto value = foundation::readPropertyList(fileName(model))) stored = value->asDictionary();
    model.decoderWithLocalSerialization(stored);
}

void LocalSerialization::remove(const LocalSerializationProtocal& model) {
    std::error_code ec;
    // The error_code overload reports a failure in ec instead of throwing, and ec is ignored.
    std::filesystem::remove(fileName(model), ec);
}
