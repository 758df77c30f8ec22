#include "toolbox/memory/ByteStream.h"

#include <cstring>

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
    const uint8_t* p = base_ + pos_;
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
    const uint8_t* p = take(n);
    if (!p) return false;
    if (n) std::memcpy(dest, p, n);
    return true;
}

bool OrvoReader::pstring(std::string* out) {
    size_t len = u8();
    const uint8_t* p = take(len);
    if (!p) return false;
    if (out) out->assign(reinterpret_cast<const char*>(p), len);
    return true;
}

void OrvoWriter::u16(uint16_t v) {
    buf_.push_back(static_cast<uint8_t>(v >> 8));
    buf_.push_back(static_cast<uint8_t>(v));
}

void OrvoWriter::u32(uint32_t v) {
    u16(static_cast<uint16_t>(v >> 16));
    u16(static_cast<uint16_t>(v));
}

void OrvoWriter::u16le(uint16_t v) {
    buf_.push_back(static_cast<uint8_t>(v));
    buf_.push_back(static_cast<uint8_t>(v >> 8));
}

void OrvoWriter::u32le(uint32_t v) {
    u16le(static_cast<uint16_t>(v));
    u16le(static_cast<uint16_t>(v >> 16));
}

void OrvoWriter::raw(const void* p, size_t n) {
    if (!n) return;
    const auto* b = static_cast<const uint8_t*>(p);
    buf_.insert(buf_.end(), b, b + n);
}

void OrvoWriter::pstring(const std::string& s) {
    size_t n = s.size() > 255 ? 255 : s.size();
    u8(static_cast<uint8_t>(n));
    raw(s.data(), n);
}

void OrvoWriter::patch16(size_t at, uint16_t v) {
    if (at + 2 > buf_.size()) return;
    buf_[at] = static_cast<uint8_t>(v >> 8);
    buf_[at + 1] = static_cast<uint8_t>(v);
}

void OrvoWriter::patch32(size_t at, uint32_t v) {
    patch16(at, static_cast<uint16_t>(v >> 16));
    patch16(at + 2, static_cast<uint16_t>(v));
}
