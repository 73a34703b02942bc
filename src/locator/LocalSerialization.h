#pragma once

#include <optional>
#include <string>

#include "foundation/Value.h"

// A model that keeps data across launches in a property-list file.
class LocalSerializationProtocal {
public:
    virtual ~LocalSerializationProtocal() = default;
    // The file's base name (the class name when empty).
    virtual std::string filenameWithLocalSerialization() const = 0;
    virtual foundation::Value::Dictionary encoderWithLocalSerialization() const = 0;
    // The stored dictionary, or nothing when there is none.
    virtual void decoderWithLocalSerialization(const std::optional<foundation::Value::Dictionary>& stored) = 0;
    // True to keep the file in the Documents folder instead of the
    // documentation folder of the library.
    virtual bool shouldImportAndExportWithLocalSerialization() const { return false; }
    // The class name, for a model without a file name of its own.
    virtual std::string serializationClassName() const = 0;
};

// The models' file store: one property list per model, "<name>.plist".
class LocalSerialization {
public:
    static void saveModel(const LocalSerializationProtocal& model);
    static void loadModel(LocalSerializationProtocal& model);
    static void removeModel(const LocalSerializationProtocal& model);

    // The folder and the file of a model.
    static std::string directoryType(const LocalSerializationProtocal& model);
    static std::string fileName(const LocalSerializationProtocal& model);

    // save: the model's entries over what the file holds (keys it no longer
    // writes stay), written atomically; the folder is made when missing.
    static bool save(const LocalSerializationProtocal& model);
    static void load(LocalSerializationProtocal& model);
    static void remove(const LocalSerializationProtocal& model);
};
