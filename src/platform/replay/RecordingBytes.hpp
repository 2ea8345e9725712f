#pragma once
// The byte-level pieces of the recording format: little-endian fixed-size
// numbers, LEB128 varints (zigzag for signed ones), length-prefixed texts,
// and the CRC-32 every record carries. Writing appends to a vector that keeps
// its capacity; reading never runs past the end and remembers that it tried.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace ff {

// CRC-32 (the IEEE polynomial, as zip and PNG use it).
uint32_t Crc32(const uint8_t* data, size_t size);

class ByteWriter {
  public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    void U8(uint8_t v) { out_.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F32(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<uint8_t>(v));
    }
    void SignedVarint(int64_t v) { Varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void Text(std::string_view text) {
        Varint(text.size());
        out_.insert(out_.end(), text.begin(), text.end());
    }

  private:
    std::vector<uint8_t>& out_;
};

class ByteReader {
  public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return pos_ == size_; }
    size_t Position() const { return pos_; }

    uint8_t U8() { return Has(1) ? data_[pos_++] : 0; }
    uint32_t U32() {
        if (!Has(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(data_[pos_++]) << (8 * i);
        return v;
    }
    uint64_t U64() {
        if (!Has(8)) return 0;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(data_[pos_++]) << (8 * i);
        return v;
    }
    float F32() {
        const uint32_t bits = U32();
        float v = 0.0f;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!Has(1)) return 0;
            const uint8_t b = data_[pos_++];
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok_ = false;  // more than ten bytes: not a varint
        return 0;
    }
    int64_t SignedVarint() {
        const uint64_t v = Varint();
        return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
    }
    std::string_view Text() {
        const uint64_t size = Varint();
        if (!Has(size)) return {};
        const std::string_view text(reinterpret_cast<const char*>(data_ + pos_), size);
        pos_ += size;
        return text;
    }

  private:
    bool Has(uint64_t count) {
        if (ok_ && count <= size_ - pos_) return true;
        ok_ = false;
        return false;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace ff
