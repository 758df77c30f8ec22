// The one bounded reader and writer under every reader of outside data: resource files, score files,
// MIDI and the other interchange formats, pictures, settings files, the scrap.
// A read past the end returns 0, reads nothing and leaves the reader failed for good, so a parser
// can read a record field by field and test `ok()` once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OrvoReader {
public:
    OrvoReader() = default;
    OrvoReader(const void* data, size_t size) : base_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}

    bool ok() const { return ok_; }
    size_t size() const { return size_; }
    size_t pos() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ == size_; }
    const uint8_t* data() const { return base_; }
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
    const uint8_t* take(size_t n);
    // A string with its length byte first; false when it runs past the end.
    bool pstring(std::string* out);

private:
    const uint8_t* base_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool ok_ = true;
};

class OrvoWriter {
public:
    const std::vector<uint8_t>& bytes() const { return buf_; }
    std::vector<uint8_t>& bytes() { return buf_; }
    size_t size() const { return buf_.size(); }

    void u8(uint8_t v) { buf_.push_back(v); }
    void s8(int8_t v) { u8(static_cast<uint8_t>(v)); }
    void u16(uint16_t v);
    void s16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v);
    void s32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u16le(uint16_t v);
    void u32le(uint32_t v);
    void raw(const void* p, size_t n);
    void zeros(size_t n) { buf_.insert(buf_.end(), n, 0); }
    // Length byte first; texts over 255 bytes are cut at 255.
    void pstring(const std::string& s);
    // Overwrites 16 or 32 bits at an earlier position (sizes and offsets known only later).
    void patch16(size_t at, uint16_t v);
    void patch32(size_t at, uint32_t v);

private:
    std::vector<uint8_t> buf_;
};
