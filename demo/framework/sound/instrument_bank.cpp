/*
 * Reads an AdLib bank file into the sorted instrument list and packs an instrument into OPL2
 * register bytes. loadBank reads the header, the name records and the instrument records through
 * BankReader, so that no read passes the file's end. expand widens each record, and a binary
 * search keeps the list in name order with no name twice. findInstrument looks names up in that
 * list, and registerImage turns a found instrument into the bytes that are written to the chip.
 */
#include "demo/framework/sound/instrument_bank.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

namespace vt::vtshow {

namespace {

// The file read as a file is: a piece at an offset, or nothing when the
// file ends before the piece does.
class BankReader {
public:
    explicit BankReader(std::span<const uint8_t> file) : file_(file) {}
    std::optional<std::span<const uint8_t>> read(uint32_t offset, size_t size) const {
        // The offset is checked before the subtraction, so offset + size is never formed and
        // cannot wrap. For example, a 100-byte file with offset 90 and size 20 leaves 10 bytes,
        // which is fewer than 20, so the result is nullopt.
        if (offset > file_.size() || file_.size() - offset < size) return std::nullopt;
        return file_.subspan(offset, size);
    }

private:
    std::span<const uint8_t> file_;
};

// Little-endian: the bytes 34h, 12h give 1234h; get32 joins two such halves, the low half first.
uint16_t get16(std::span<const uint8_t> b, int at) { return uint16_t(b[size_t(at)] | b[size_t(at) + 1] << 8); }
uint32_t get32(std::span<const uint8_t> b, int at) { return get16(b, at) | uint32_t(get16(b, at + 2)) << 16; }

Instrument expand(const InstrumentName& name, std::span<const uint8_t> record) {
    Instrument in;
    in.name = name;
    in.percussive = record[bnk::kRecordPercussive];
    in.voice = record[bnk::kRecordVoice];
    for (int f = 0; f < bnk::kOperatorFields; ++f) {
        in.modulator[size_t(f)] = record[size_t(bnk::kRecordModulator + f)];
        in.carrier[size_t(f)] = record[size_t(bnk::kRecordCarrier + f)];
    }
    in.modulatorWave = record[bnk::kRecordWaves];
    in.carrierWave = record[bnk::kRecordWaves + 1];
    return in;
}

}  // namespace

InstrumentName instrumentName(std::string_view name) {
    InstrumentName out{};
    // At most size() - 1 characters are copied, so the last byte always stays zero and longer
    // names are cut to fit.
    for (size_t i = 0; i < name.size() && i < out.size() - 1; ++i)
        out[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
    return out;
}

void loadBank(std::span<const uint8_t> file, InstrumentList& list) {
    BankReader reader(file);
    auto header = reader.read(0, bnk::kHeaderSize);
    if (!header) return;
    if (!std::equal(bnk::kSignatureText.begin(), bnk::kSignatureText.end(), header->begin() + bnk::kSignature))
        return;
    uint16_t used = get16(*header, bnk::kUsedCount);
    uint32_t names = get32(*header, bnk::kNameTableOffset);
    uint32_t data = get32(*header, bnk::kDataOffset);
    for (uint32_t i = 0; i < used; ++i) {
        auto entry = reader.read(names + i * bnk::kNameRecordSize, bnk::kNameRecordSize);
        // A record past the file's end stops the load, but instruments already inserted stay in
        // the list.
        if (!entry) return;
        // An unused name record is skipped without reading the instrument record it indexes.
        if ((*entry)[bnk::kNameUsed] == 0) continue;
        auto record = reader.read(data + uint32_t(get16(*entry, bnk::kNameIndex)) * bnk::kRecordSize, bnk::kRecordSize);
        if (!record) return;
        // The stored name is taken as the list keeps names (upper case,
        // zero after the eighth character at the latest).
        InstrumentName name = instrumentName(std::string_view(
            reinterpret_cast<const char*>(entry->data() + bnk::kNameText),
            strnlen(reinterpret_cast<const char*>(entry->data() + bnk::kNameText), bnk::kNameLength)));
        // std::array compares byte by byte, so the list's order is the names' byte order.
        auto at = std::lower_bound(list.begin(), list.end(), name,
                                   [](const Instrument& in, const InstrumentName& n) { return in.name < n; });
        // A name already present keeps its instrument: an earlier record, or a bank loaded
        // earlier, wins.
        if (at != list.end() && at->name == name) continue;
        list.insert(at, expand(name, *record));
    }
}

const Instrument* findInstrument(const InstrumentList& list, const InstrumentName& name) {
    // Whole 9-byte arrays are compared, so a lookup matches only a name built the way
    // instrumentName builds it.
    auto at = std::find_if(list.begin(), list.end(), [&](const Instrument& in) { return in.name == name; });
    return at == list.end() ? nullptr : &*at;
}

RegisterImage registerImage(const Instrument& in) {
    RegisterImage r{};
    auto op = [&](const std::array<uint16_t, bnk::kOperatorFields>& f, uint16_t wave, int carrier) {
        // Only bit 0 of each flag field is used.
        auto bit = [&](bnk::OperatorField field, int shift) { return uint8_t((f[field] & 1) << shift); };
        r[size_t(image::kCharacteristic + carrier)] =
            uint8_t(bit(bnk::kAmplitudeModulation, 7) | bit(bnk::kVibrato, 6) | bit(bnk::kEnvelopeType, 5) |
                    bit(bnk::kKeyScaleRate, 4) | (f[bnk::kMultiple] & 0x0F));
        r[size_t(image::kLevels + carrier)] = uint8_t((f[bnk::kKeyScaleLevel] & 3) << 6 | (f[bnk::kTotalLevel] & 0x3F));
        r[size_t(image::kAttackDecay + carrier)] = uint8_t((f[bnk::kAttack] & 0x0F) << 4 | (f[bnk::kDecay] & 0x0F));
        r[size_t(image::kSustainRelease + carrier)] =
            uint8_t((f[bnk::kSustainLevel] & 0x0F) << 4 | (f[bnk::kRelease] & 0x0F));
        r[size_t(image::kWaveSelect + carrier)] = uint8_t(wave & 0x03);
    };
    op(in.modulator, in.modulatorWave, 0);
    op(in.carrier, in.carrierWave, image::kCarrier);
    // Feedback goes into bits 1 to 3 and the inverted connection into bit 0. For example, feedback
    // 5 with connection 0 gives 10 + 1 = 0Bh.
    r[image::kFeedbackConnection] =
        uint8_t((in.modulator[bnk::kFeedback] & 7) * 2 + ((in.modulator[bnk::kConnection] & 1) ^ 1));
    return r;
}

}  // namespace vt::vtshow
