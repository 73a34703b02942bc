// Stored defaults values: the settings file (a binary or XML property list)
// as a damaged one may hold it, read back by the store and every value read
// through each typed getter the way the client reads its settings (numbers
// from texts, texts from numbers, "YES" as true). The store must load or
// start empty, answer every getter, and write back what it read.
#include "foundation/AppHome.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "FuzzHome.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useFuzzHome("defaults");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& store = foundation::UserDefaults::standard();
    if (!foundation::writeFileAtomically(store.path(), std::vector<std::uint8_t>(data, data + size))) return 0;
    store.reload();
    for (const auto& key : store.keysWithPrefix("")) {
        (void)store.objectForKey(key);
        (void)store.stringForKey(key);
        (void)store.boolForKey(key);
        (void)store.integerForKey(key);
        (void)store.doubleForKey(key);
        (void)store.dataForKey(key);
        (void)store.arrayForKey(key);
        (void)store.dictionaryForKey(key);
    }
    // What was read can be written back and read again alike.
    store.setInteger("fuzz_written", 1);
    if (!store.synchronize()) std::abort();
    const auto keys = store.keysWithPrefix("");
    store.reload();
    if (store.keysWithPrefix("") != keys) std::abort();
    return 0;
}
