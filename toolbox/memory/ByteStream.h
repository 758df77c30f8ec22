// The one bounded reader and writer under every reader of outside data: resource files, score files,
// MIDI and the other interchange formats, pictures, settings files, the scrap.
// A read past the end returns 0, reads nothing and leaves the reader failed for good, so a parser
// can read a record field by field and test `ok()` once.
// Either works on a memory block or on a file through a buffer, with the same calls: a parser
// never knows which, so the one that reads a file can be fed from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Bytes of a file held at a time by a reader or a writer that has no buffer of its own.
constexpr size_t kOrvoFileWindow = 16384;

class OrvoReader {
public:
    OrvoReader() = default;
    OrvoReader(const void* data, size_t size) : base_(static_cast<const uint8_t*>(data)), size_(data ? size : 0), windowLength_(size_) {}
    OrvoReader(OrvoReader&&) noexcept;
    OrvoReader& operator=(OrvoReader&&) noexcept;
    ~OrvoReader();

    // Reads an open file from its start, window bytes at a time; the reader closes it. False, the
    // file closed, when its size cannot be known. The file must not change while it is read.
    bool openFile(FILE* file, size_t window = kOrvoFileWindow);
    // Closes a file and leaves the reader empty.
    void close();
    bool isFile() const { return file_ != nullptr; }

    bool ok() const { return ok_; }
    size_t size() const { return size_; }
    size_t pos() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ == size_; }
    // The memory block read; nullptr for a file.
    const uint8_t* data() const { return file_ ? nullptr : base_; }
    // Marks the input as damaged (a parser found a value it refuses).
    void fail() { ok_ = false; }

    // True when n more bytes can be read (and the reader has not failed).
    bool has(size_t n) const { return ok_ && n <= size_ - pos_; }
    bool seek(size_t pos);
    bool skip(size_t n);

    uint8_t u8();
    int8_t s8() { return static_cast<int8_t>(u8()); }
    uint16_t u16();
    int16_t s16() { return static_cast<int16_t>(u16()); }
    uint32_t u32();
    int32_t s32() { return static_cast<int32_t>(u32()); }
    uint16_t u16le();
    int16_t s16le() { return static_cast<int16_t>(u16le()); }
    uint32_t u32le();
    int32_t s32le() { return static_cast<int32_t>(u32le()); }

    bool bytes(void* dest, size_t n);
    // A view of the next n bytes, which the reader steps over; nullptr when they are not all there.
    // For a file the view lasts until the next read.
    const uint8_t* take(size_t n);
    // A string with its length byte first; false when it runs past the end.
    bool pstring(std::string* out);

private:
    struct FileWindow {
        FILE* file = nullptr;
        std::vector<uint8_t> buffer;
        size_t filePos = 0;  // where the file stands, to spare a seek for each window
        ~FileWindow();
    };
    // Brings [pos_, pos_ + n) into the window of a file.
    bool load(size_t n);

    const uint8_t* base_ = nullptr;  // the window: the whole block, or the part of the file held
    size_t size_ = 0;
    size_t pos_ = 0;
    size_t windowStart_ = 0;
    size_t windowLength_ = 0;
    bool ok_ = true;
    std::unique_ptr<FileWindow> file_;
};

// Into a growing memory block, or into a file through a buffer. Writes to a file that failed (the
// first failure is kept in error()) do nothing, so a writer tests once at the end.
class OrvoWriter {
public:
    OrvoWriter() = default;
    OrvoWriter(OrvoWriter&&) noexcept;
    OrvoWriter& operator=(OrvoWriter&&) noexcept;
    ~OrvoWriter();

    // Writes into an open file from its current offset through buffer (capacity bytes, owned by the
    // caller), or through one of its own when buffer is null. The writer closes the file.
    bool openFile(FILE* file, uint8_t* buffer = nullptr, size_t capacity = kOrvoFileWindow);
    // Writes what is buffered; false once anything failed.
    bool flush();
    // Flushes and closes the file; false when anything failed. A memory writer keeps its bytes.
    bool close();
    // Closes the file without writing what is still buffered (a write given up).
    void discard();
    // Replaces the buffer of a file writer; what the former one held is dropped.
    void setBuffer(uint8_t* buffer, size_t capacity);
    bool isFile() const { return file_ != nullptr; }
    FILE* file() const;
    bool ok() const { return error_ == 0; }
    // The errno of the first failure (or -1 when there was none to tell), 0 while none.
    int error() const { return error_; }

    // The memory block written (empty for a file).
    const std::vector<uint8_t>& bytes() const { return buf_; }
    std::vector<uint8_t>& bytes() { return buf_; }
    // Bytes written so far (for a file: the offset written next).
    size_t size() const;
    // A file writer goes on writing at pos (past the end, the gap reads as zeros). Memory writers
    // only append, and patch what they wrote before.
    bool seek(size_t pos);

    void u8(uint8_t v);
    void s8(int8_t v) { u8(static_cast<uint8_t>(v)); }
    void u16(uint16_t v);
    void s16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v);
    void s32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u16le(uint16_t v);
    void u32le(uint32_t v);
    void raw(const void* p, size_t n);
    void zeros(size_t n);
    // Length byte first; texts over 255 bytes are cut at 255.
    void pstring(const std::string& s);
    // Overwrites 16 or 32 bits at an earlier position (sizes and offsets known only later).
    void patch16(size_t at, uint16_t v);
    void patch32(size_t at, uint32_t v);

private:
    struct FileBuffer {
        FILE* file = nullptr;
        std::vector<uint8_t> own;
        uint8_t* buffer = nullptr;
        size_t capacity = 0;
        size_t length = 0;
        size_t start = 0;  // the file offset of buffer[0]
        ~FileBuffer();
    };
    void put(const uint8_t* p, size_t n);
    void failed();

    std::vector<uint8_t> buf_;
    int error_ = 0;
    std::unique_ptr<FileBuffer> file_;
};
