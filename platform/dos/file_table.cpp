/*
 * Keeps a fixed array of optional slots whose indexes are the values processes hold as handles.
 * add takes the lowest free slot with one reference, retain and release count references, and the
 * last release runs the callback and closes the host descriptor before freeing the slot.
 */
#include "platform/dos/file_table.h"

#include <unistd.h>

namespace vt {

std::optional<uint8_t> SystemFileTable::add(OpenFile f) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]) continue;
        f.refs = 1;
        entries_[i] = std::move(f);
        return uint8_t(i);
    }
    return std::nullopt;
}

OpenFile* SystemFileTable::at(uint8_t index) {
    if (index >= entries_.size() || !entries_[index]) return nullptr;
    return &*entries_[index];
}

void SystemFileTable::retain(uint8_t index) {
    if (OpenFile* f = at(index)) ++f->refs;
}

bool SystemFileTable::release(uint8_t index, const std::function<void(OpenFile&)>& beforeClose) {
    OpenFile* f = at(index);
    // Unknown indexes and entries still shared report success.
    if (!f || --f->refs > 0) return true;
    if (beforeClose) beforeClose(*f);
    bool closed = f->fd < 0 || ::close(f->fd) == 0;
    entries_[index].reset();
    return closed;
}

std::vector<uint8_t> SystemFileTable::find(const std::function<bool(const OpenFile&)>& match) const {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] && match(*entries_[i])) out.push_back(uint8_t(i));
    return out;
}

}  // namespace vt
