// The server list as the log-on reply sends it ("name:address:port" entries
// joined by ",") and as the sealed urllist.plist keeps it. The first byte
// chooses: parse the text; save it and load it back (the same entries must
// come back); or take the bytes as a damaged file and load that.
#include "foundation/AppHome.h"
#include "kit/ZELServerList.h"
#include "FuzzHome.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useFuzzHome("serverlist");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        const ZELServerDic dic = ZELMakeServerDicFromString(text);
        for (const auto& pair : dic.serverList) {
            if (pair.host.empty() || pair.host.front() == ':') std::abort();
        }
        break;
    }
    case 1: {
        if (!ZELSaveServerListFile(text)) break;
        const ZELServerDic parsed = ZELMakeServerDicFromString(text);
        const auto loaded = ZELLoadServerListFile();
        // A file past the size limit is not read back.
        const bool tooLarge =
            std::filesystem::file_size(foundation::AppHome::documentsFile(ZELServerListFileName)) >
            ZELMaxServerListFileBytes;
        if (parsed.serverList.size() > ZELMaxServerListEntries) std::abort();
        if (parsed.serverList.empty() || tooLarge ? loaded.has_value()
                                      : (!loaded || loaded->serverList != parsed.serverList))
            std::abort();
        break;
    }
    default: {
        std::ofstream out(foundation::AppHome::documentsFile(ZELServerListFileName),
                          std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        (void)ZELLoadServerListFile();
        break;
    }
    }
    return 0;
}
