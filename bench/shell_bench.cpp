// The command interpreter's redirections: a real program reading a
// redirected file a byte at a time in fast mode, as SORT and FIND read
// their input.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_drive.h"

namespace {

// C:\FILTER.COM: l: mov ah,3Fh / xor bx,bx / mov cx,1 / mov dx,buf / int 21h / test ax,ax / jz done /
// mov ah,40h / mov bx,1 / mov cx,1 / int 21h / jmp l / done: mov ax,4C00h / int 21h / buf: db 0.
// One byte read from handle 0 and written to handle 1 per pass; `buf` is
// the byte after the code, or 2000h further on, in a page of its own.
std::vector<uint8_t> filter(bool bufferApart) {
    const uint8_t buf = bufferApart ? 0x21 : 0x01;  // high byte of 0121h or 2121h
    return {0xb4, 0x3f, 0x31, 0xdb, 0xb9, 0x01, 0x00, 0xba, 0x21, buf,  0xcd, 0x21, 0x85, 0xc0, 0x74, 0x0c, 0xb4,
            0x40, 0xbb, 0x01, 0x00, 0xb9, 0x01, 0x00, 0xcd, 0x21, 0xeb, 0xe4, 0xb8, 0x00, 0x4c, 0xcd, 0x21, 0x00};
}

constexpr size_t kInputBytes = 100 * 1024;

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// FILTER < BIG.TXT > OUT.TXT, 100 KB of text lines: the host seconds a run
// takes and the bytes a host second, with the byte DOS reads into beside
// the program's loop (0: every read writes into the code's 4 KiB page) or
// in a page of its own (1).
void RedirectedReadByteByByte(benchmark::State& state) {
    vt::bench::BenchDrive drive;
    vt::Session session(drive.kitSession());
    if (!vt::bench::booted(drive, session)) {
        state.SkipWithError("the shell did not reach its prompt");
        return;
    }
    const auto code = filter(state.range(0) != 0);
    write(drive.path() / "FILTER.COM", std::string(code.begin(), code.end()));
    std::string text;
    for (int line = 0; text.size() < kInputBytes; ++line) text += "line " + std::to_string(line) + " of the input\r\n";
    text.resize(kInputBytes);
    write(drive.path() / "BIG.TXT", text);
    double seconds = 0;
    for (auto _ : state) {
        auto took = vt::bench::timedCommand(session, "C:\\FILTER < C:\\BIG.TXT > C:\\OUT.TXT", 3600 * vt::kSecond);
        if (!took || std::filesystem::file_size(drive.path() / "OUT.TXT") != kInputBytes) {
            state.SkipWithError("the filter did not copy its input");
            return;
        }
        seconds += *took;
    }
    state.counters["host_s_per_100KB"] = seconds / double(state.iterations());
    state.counters["bytes_per_host_s"] = double(kInputBytes) * double(state.iterations()) / seconds;
}
BENCHMARK(RedirectedReadByteByByte)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
