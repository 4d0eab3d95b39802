// INT 21h country functions: the country information (38h), the DBCS
// lead-byte table (63h), the extended country information and case mapping
// (65h) and the code page (66h), for the one country this DOS knows: the
// United States, code page 437.
#include "platform/dos/country.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/kernel.h"

namespace vt {

namespace {

constexpr uint16_t kCurrent = 0xFFFF;
// The extended information record (65h 01h): its ID, its size, country,
// code page, then the country information.
constexpr uint16_t kGeneralInfoBytes = 3 + 4 + country::kInfoSize;

// 65h's table requests: the ID in AL, and the table's address in DOS.
struct TableRequest {
    uint8_t id;
    uint16_t table;
};
constexpr TableRequest kTables[] = {
    {0x02, kernel::kUppercaseTable},      {0x04, kernel::kFilenameUppercaseTable},
    {0x05, kernel::kFilenameTerminators}, {0x06, kernel::kCollatingTable},
    {0x07, kernel::kDbcsTable},
};

}  // namespace

bool Dos::Impl::countryFunction(Regs& r) {
    Memory& mem = m.mem();
    switch (r.ah()) {
        case 0x38: {
            uint16_t asked = r.al() == 0xFF ? r.bx : r.al();
            if (r.dx == kCurrent) {  // set: the country there is
                if (asked != 0 && asked != country::kUnitedStates) fail(r, doserr::kFileNotFound);
                else succeed(r);
                return true;
            }
            if (asked != 0 && asked != country::kUnitedStates) {
                fail(r, doserr::kFileNotFound);
                return true;
            }
            mem.write(FarPtr(r.ds, r.dx), country::info(caseMapRoutine));
            r.ax = r.bx = country::kUnitedStates;
            succeed(r);
            return true;
        }
        case 0x63:
            if (r.al() == 0x00) {  // DS:SI the lead-byte ranges: none
                r.ds = kKernelSeg;
                r.si = uint16_t(kernel::kDbcsTable + 2);
                r.setAl(0);
            } else if (r.al() == 0x02) {
                r.setDl(0);  // no interim console
            } else if (r.al() != 0x01) {
                r.setAl(0xFF);
            }
            return true;
        case 0x65:
            return extendedCountryInfo(r), true;
        case 0x66:
            if (r.al() == 0x01) {
                r.bx = r.dx = country::kCodePage;
                succeed(r);
            } else if (r.al() == 0x02 && r.bx == country::kCodePage) {
                succeed(r);
            } else {
                fail(r, r.al() == 0x02 ? doserr::kFileNotFound : doserr::kInvalidFunction);
            }
            return true;
        default:
            return false;
    }
}

// 65h: AL 01h the general record, 02h and 04h-07h a table's far address,
// each into the CX bytes at ES:DI (CX back: the bytes written); 20h-22h
// upper-case a character (DL), a counted (DS:DX, CX) or an ASCIIZ string,
// 23h says whether DL means yes; A0h-A2h do the same for file names.
void Dos::Impl::extendedCountryInfo(Regs& r) {
    Memory& mem = m.mem();
    const uint8_t fn = r.al();
    if (fn >= 0x20) {
        switch (fn & 0x7F) {
            case 0x20: r.setDl(country::upper(r.dl())); break;
            case 0x21:
                for (uint16_t i = 0; i < r.cx; ++i) {
                    FarPtr at = FarPtr(r.ds, r.dx) + i;
                    mem.wr8(at, country::upper(mem.rd8(at)));
                }
                break;
            case 0x22:
                for (FarPtr at(r.ds, r.dx); mem.rd8(at); at = at + 1) mem.wr8(at, country::upper(mem.rd8(at)));
                break;
            case 0x23:
                if (fn == 0x23) {
                    r.ax = country::yesNo(r.dl());
                    succeed(r);
                    return;
                }
                [[fallthrough]];
            default: fail(r, doserr::kInvalidFunction); return;
        }
        succeed(r);
        return;
    }
    if ((r.dx != kCurrent && r.dx != country::kUnitedStates) || (r.bx != kCurrent && r.bx != country::kCodePage)) {
        fail(r, doserr::kFileNotFound);
        return;
    }
    std::vector<uint8_t> record;
    if (fn == 0x01) {
        std::vector<uint8_t> info = country::info(caseMapRoutine);
        uint16_t size = uint16_t(kGeneralInfoBytes - 3);
        record = {0x01, uint8_t(size), uint8_t(size >> 8), uint8_t(country::kUnitedStates), 0,
                  uint8_t(country::kCodePage), uint8_t(country::kCodePage >> 8)};
        record.insert(record.end(), info.begin(), info.end());
    } else {
        const TableRequest* t = nullptr;
        for (const auto& candidate : kTables)
            if (candidate.id == fn) t = &candidate;
        if (!t) {
            fail(r, doserr::kInvalidFunction);
            return;
        }
        record = {fn, uint8_t(t->table), uint8_t(t->table >> 8), uint8_t(kKernelSeg), uint8_t(kKernelSeg >> 8)};
    }
    if (r.cx < 5) {
        fail(r, doserr::kInvalidFunction);
        return;
    }
    record.resize(std::min<size_t>(record.size(), r.cx));
    mem.write(FarPtr(r.es, r.di), record);
    r.cx = uint16_t(record.size());
    succeed(r);
}

}  // namespace vt
