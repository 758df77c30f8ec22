/*
 * Moves bytes, in either byte order, between typed values and a memory block or a stdio file.
 * Typed reads go through take(), which checks what remains, lets load() slide the file window when
 * needed and returns a pointer into it; bytes() reads blocks larger than the window directly. New
 * bytes for a file go through put(), which fills a buffer and flushes it when full, while a memory
 * writer appends to buf_. A failure is kept in ok_ or error_ and makes later reads and file writes
 * do nothing. A file writer's result is final only after close(), since buffered bytes can still
 * fail there.
 */
#include "toolbox/memory/ByteStream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

// --- Reader ---

OrvoReader::FileWindow::~FileWindow() {
    if (file) std::fclose(file);
}

// base_ may point into the window's buffer. Moving the unique_ptr leaves that buffer where it is,
// so the copied pointer stays good in the new reader.
OrvoReader::OrvoReader(OrvoReader&&) noexcept = default;
OrvoReader& OrvoReader::operator=(OrvoReader&&) noexcept = default;
OrvoReader::~OrvoReader() = default;

bool OrvoReader::openFile(FILE* file, size_t window) {
    close();
    if (!file) return false;
    // From here w owns the file, so each early return closes it.
    auto w = std::make_unique<FileWindow>();
    w->file = file;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    // The rewind also makes the file's position agree with filePos, which starts at 0, so the
    // first load() needs no seek.
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;  // w closes the file
    w->buffer.resize(std::max<size_t>(window, 1));
    file_ = std::move(w);
    size_ = static_cast<size_t>(length);
    return true;
}

void OrvoReader::close() {
    file_.reset();
    base_ = nullptr;
    size_ = pos_ = windowStart_ = windowLength_ = 0;
    ok_ = true;
}

bool OrvoReader::load(size_t n) {
    FileWindow& w = *file_;
    if (w.buffer.size() < n) w.buffer.resize(n);  // has(n) bounded n by the file's size
    // At least n, since the buffer holds n and has(n) passed. With a 20000-byte file and a
    // 16384-byte window, take(4) at 16382 finds 2 bytes left in the window and reloads from 16382:
    // want is 3618, the rest of the file.
    size_t want = std::min(w.buffer.size(), size_ - pos_);
    size_t got = 0;
    if (w.filePos == pos_ || std::fseek(w.file, static_cast<long>(pos_), SEEK_SET) == 0)
        got = std::fread(w.buffer.data(), 1, want, w.file);
    w.filePos = pos_ + got;
    base_ = w.buffer.data();
    windowStart_ = pos_;
    windowLength_ = got;
    if (got >= n) return true;
    // The file shrank, or a device failed: what could not be read is past the end from now on.
    size_ = pos_ + got;
    ok_ = false;
    return false;
}

// Moves the position only; the next take() decides whether the window still covers it. The end
// itself is a legal target, and a target past it fails the reader.
bool OrvoReader::seek(size_t pos) {
    if (!ok_ || pos > size_) {
        ok_ = false;
        return false;
    }
    pos_ = pos;
    return true;
}

bool OrvoReader::skip(size_t n) {
    if (!has(n)) {
        ok_ = false;
        return false;
    }
    pos_ += n;
    return true;
}

const uint8_t* OrvoReader::take(size_t n) {
    if (!has(n)) {
        ok_ = false;
        return nullptr;
    }
    // Memory readers hold the whole block in their window.
    if (file_ && (pos_ < windowStart_ || pos_ - windowStart_ > windowLength_ || n > windowLength_ - (pos_ - windowStart_)) &&
        !load(n))
        return nullptr;
    // Window offsets count from windowStart_, which stays 0 for a memory block.
    const uint8_t* p = base_ + (pos_ - windowStart_);
    pos_ += n;
    return p;
}

uint8_t OrvoReader::u8() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
}

uint16_t OrvoReader::u16() {
    const uint8_t* p = take(2);
    return p ? static_cast<uint16_t>((p[0] << 8) | p[1]) : 0;
}

uint32_t OrvoReader::u32() {
    const uint8_t* p = take(4);
    if (!p) return 0;
    // Bytes are widened to unsigned before the shift, because 0x80 << 24 does not fit a signed
    // int.
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

uint16_t OrvoReader::u16le() {
    const uint8_t* p = take(2);
    return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}

uint32_t OrvoReader::u32le() {
    const uint8_t* p = take(4);
    if (!p) return 0;
    return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool OrvoReader::bytes(void* dest, size_t n) {
    if (file_ && n > file_->buffer.size()) {
        // A block larger than the window goes straight from the file.
        if (!has(n)) {
            ok_ = false;
            return false;
        }
        // The window is left as it was and still describes its own range, so a later seek back
        // into it needs no read. filePos has to follow this read, or the next load() would wrongly
        // skip its seek.
        FileWindow& w = *file_;
        size_t got = 0;
        if (w.filePos == pos_ || std::fseek(w.file, static_cast<long>(pos_), SEEK_SET) == 0)
            got = std::fread(dest, 1, n, w.file);
        w.filePos = pos_ + got;
        if (got < n) {
            size_ = pos_ + got;
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    const uint8_t* p = take(n);
    if (!p) return false;
    if (n) std::memcpy(dest, p, n);
    return true;
}

bool OrvoReader::pstring(std::string* out) {
    size_t len = u8();
    // If the length byte could not be read, len is 0 but the reader has failed, so take(0) returns
    // nullptr too and one test covers both cases.
    const uint8_t* p = take(len);
    if (!p) return false;
    if (out) out->assign(reinterpret_cast<const char*>(p), len);
    return true;
}

// --- Writer ---

OrvoWriter::FileBuffer::~FileBuffer() {
    // Closes without writing what is buffered, which is what discard() relies on. close() clears
    // the pointer first so that the file is not closed twice.
    if (file) std::fclose(file);
}

OrvoWriter::OrvoWriter(OrvoWriter&&) noexcept = default;
OrvoWriter& OrvoWriter::operator=(OrvoWriter&&) noexcept = default;
OrvoWriter::~OrvoWriter() { close(); }

bool OrvoWriter::openFile(FILE* file, uint8_t* buffer, size_t capacity) {
    close();
    buf_.clear();
    error_ = 0;
    if (!file) return false;
    auto f = std::make_unique<FileBuffer>();
    f->file = file;
    long at = std::ftell(file);
    // A stream that cannot tell its offset counts from 0.
    f->start = at > 0 ? static_cast<size_t>(at) : 0;
    file_ = std::move(f);
    setBuffer(buffer, capacity);
    return true;
}

// Nothing is written here, so a caller who wants the pending bytes kept calls flush() first.
void OrvoWriter::setBuffer(uint8_t* buffer, size_t capacity) {
    if (!file_) return;
    FileBuffer& f = *file_;
    f.start += f.length;
    f.length = 0;
    if (buffer && capacity > 0) {
        f.own.clear();
        f.buffer = buffer;
        f.capacity = capacity;
    } else {
        // One byte at least: with a capacity of 0, the loop in put() would never advance.
        f.own.resize(std::max<size_t>(capacity, 1));
        f.buffer = f.own.data();
        f.capacity = f.own.size();
    }
}

FILE* OrvoWriter::file() const { return file_ ? file_->file : nullptr; }

// Call this straight after the failing stdio call, before another one can change errno. Later
// failures do not replace the first.
void OrvoWriter::failed() {
    if (!error_) error_ = errno > 0 ? errno : -1;
}

bool OrvoWriter::flush() {
    if (!file_) return true;
    if (error_) return false;
    FileBuffer& f = *file_;
    if (f.length == 0) return true;
    size_t n = f.length;
    size_t written = std::fwrite(f.buffer, 1, n, f.file);
    f.start += n;
    f.length = 0;
    if (written != n) {
        failed();
        return false;
    }
    return true;
}

// The file is closed even after an error. fflush and fclose are both tested because stdio has a
// buffer of its own, whose write can fail this late. Once file_ is gone, size() answers for buf_,
// so read a file's size before closing.
bool OrvoWriter::close() {
    if (!file_) return error_ == 0;
    flush();
    FILE* f = file_->file;
    file_->file = nullptr;
    if (std::fflush(f) != 0) failed();
    if (std::fclose(f) != 0) failed();
    file_.reset();
    return error_ == 0;
}

void OrvoWriter::discard() { file_.reset(); }

size_t OrvoWriter::size() const { return file_ ? file_->start + file_->length : buf_.size(); }

bool OrvoWriter::seek(size_t pos) {
    if (!file_) return pos == buf_.size();
    // Buffered bytes belong at the old offset and must go out before the file moves.
    if (!flush()) return false;
    if (pos > LONG_MAX || std::fseek(file_->file, static_cast<long>(pos), SEEK_SET) != 0) {
        failed();
        return false;
    }
    file_->start = pos;
    return true;
}

// With capacity 4, 3 bytes held and 6 to add, this copies 1 and flushes, copies 4 and flushes,
// then keeps 1.
void OrvoWriter::put(const uint8_t* p, size_t n) {
    if (!file_) {
        buf_.insert(buf_.end(), p, p + n);
        return;
    }
    FileBuffer& f = *file_;
    while (n > 0 && !error_) {
        size_t part = std::min(f.capacity - f.length, n);
        std::memcpy(f.buffer + f.length, p, part);
        f.length += part;
        p += part;
        n -= part;
        // A full buffer goes out at once, so a failure shows on the write that filled it.
        if (f.length == f.capacity) flush();
    }
}

void OrvoWriter::u8(uint8_t v) {
    if (!file_) {
        buf_.push_back(v);
        return;
    }
    put(&v, 1);
}

void OrvoWriter::u16(uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    put(b, 2);
}

void OrvoWriter::u32(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v)};
    put(b, 4);
}

void OrvoWriter::u16le(uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    put(b, 2);
}

void OrvoWriter::u32le(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    put(b, 4);
}

void OrvoWriter::raw(const void* p, size_t n) {
    if (n) put(static_cast<const uint8_t*>(p), n);
}

void OrvoWriter::zeros(size_t n) {
    if (!file_) {
        buf_.insert(buf_.end(), n, 0);
        return;
    }
    static const uint8_t kZeros[256] = {};
    // 600 zeros go out as 256, 256 and 88.
    while (n > 0 && !error_) {
        size_t part = std::min(n, sizeof kZeros);
        put(kZeros, part);
        n -= part;
    }
}

void OrvoWriter::pstring(const std::string& s) {
    size_t n = s.size() > 255 ? 255 : s.size();
    u8(static_cast<uint8_t>(n));
    raw(s.data(), n);
}

// at is counted like size(), so for a file it is an absolute offset. A patch not wholly inside
// what was written is ignored.
void OrvoWriter::patch16(size_t at, uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    // The first test keeps at + 2 from wrapping round.
    if (at > SIZE_MAX - 2 || at + 2 > size()) return;
    if (!file_) {
        std::memcpy(buf_.data() + at, b, 2);
        return;
    }
    FileBuffer& f = *file_;
    // The range test above puts both bytes inside the buffer. A patch that starts one byte before
    // the buffer takes the path below, where seek() flushes first, so both bytes are then in the
    // file.
    if (at >= f.start) {
        std::memcpy(f.buffer + (at - f.start), b, 2);
        return;
    }
    // Written out already: overwritten in the file, which then goes on where it was.
    size_t back = size();
    if (seek(at)) {
        put(b, 2);
        // Flushes the patch and returns to the end, so later writes append again.
        seek(back);
    }
}

void OrvoWriter::patch32(size_t at, uint32_t v) {
    patch16(at, static_cast<uint16_t>(v >> 16));
    patch16(at + 2, static_cast<uint16_t>(v));
}
