// Demo replies of the quote service that the demo market leaves out: the
// detail of a stock-diagnosis section.
#include "firmsim/DemoData.h"
#include "firmsim/Server.h"
#include "firmsim/ServerSetup.h"

namespace firmsim {

namespace {

// Stand-in picture bytes (a PNG signature and nothing more): the page gets
// a byte block to hand on, as with the firm's pictures.
const std::vector<std::uint8_t> kDemoPicture = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

} // namespace

void installQuoteServiceHandlers(Server& server) {
    // A diagnosis section's detail: two picture rows, one of each kind the
    // client tells apart (10201..10203 and 10301..10303).
    server.handlers().set("504", "83", [](const Call& call) {
        const std::string code = call.envelope.value("stockcode").value_or("600000");
        const std::string section = call.envelope.value("lmdm").value_or("");
        RecordSet set("get GeGuZhenDuan");
        set.column("GPDM", FieldType::Text)
            .column("ZQLX", FieldType::Text)
            .column("SCLX", FieldType::Text)
            .column("CXLX", FieldType::Text)
            .column("TPGS", FieldType::Text)
            .column("TPNR", FieldType::Bytes);
        set.row({code, std::string("A股"), std::string("1"), std::string("10201"), std::string("png"),
                 kDemoPicture});
        set.row({code, std::string("A股"), std::string("1"),
                 std::string(section == "jgpj" ? "10301" : "10302"), std::string("png"), kDemoPicture});
        return Reply::ok({set});
    });
}

} // namespace firmsim
