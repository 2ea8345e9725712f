#include "platform/render/gl/FontAtlasFile.hpp"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace ff {

namespace {

static_assert(std::endian::native == std::endian::little, "the atlas file is little-endian");

constexpr char kMagic[8] = {'F', 'F', 'A', 'T', 'L', 'A', 'S', 1};

// Fast enough to run over both fonts at every start (a megabyte and a half):
// eight bytes per step. It tells files apart; it is no checksum against attack.
class Hasher {
  public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            Mix(word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, bytes + i, size - i);
        Mix(tail ^ (static_cast<uint64_t>(size) << 56));
    }
    uint64_t Value() const { return hash_; }

  private:
    void Mix(uint64_t word) {
        hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 31;
    }
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

class Writer {
  public:
    template <typename T>
    void Put(const T& value) {
        const auto* p = reinterpret_cast<const char*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof(T));
    }
    void PutBytes(const void* data, size_t size) {
        const auto* p = static_cast<const char*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    const std::vector<char>& Bytes() const { return bytes_; }

  private:
    std::vector<char> bytes_;
};

class Reader {
  public:
    explicit Reader(const std::vector<char>& bytes) : bytes_(bytes) {}
    template <typename T>
    bool Get(T& value) {
        return GetBytes(&value, sizeof(T));
    }
    bool GetBytes(void* out, size_t size) {
        if (bytes_.size() - at_ < size) return false;
        std::memcpy(out, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    const std::vector<char>& bytes_;
    size_t at_ = 0;
};

// The whole file in one read (a stream iterator takes ten times as long for a
// megabyte); false when it cannot be read or is empty.
bool ReadWholeFile(const std::string& path, std::vector<char>& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    if (size <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    bytes.resize(static_cast<size_t>(size));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

// Everything a bake depends on besides the fonts.
void AddSettings(Hasher& h) {
    const int32_t settings[] = {kAtlasWidth,
                                kAtlasAsciiCount,
                                kAtlasGlyphCount,
                                kAtlasFieldReach,
                                static_cast<int32_t>(kAtlasBakeSize * 1000.0f),
                                kMagic[7]};
    h.Add(settings, sizeof(settings));
}

}  // namespace

bool FontAtlasFile::SourceHash(const std::string& fontDirectory, uint64_t& hash) {
    Hasher h;
    AddSettings(h);
    std::vector<char> data;
    for (const char* name : kAtlasFontFiles) {
        if (!ReadWholeFile(fontDirectory + "/" + name, data)) return false;
        h.Add(data.data(), data.size());
    }
    hash = h.Value();
    return true;
}

bool FontAtlasFile::Write(const std::string& path, const TextAtlasData& data, uint64_t sourceHash,
                          std::string& error) {
    Writer w;
    w.PutBytes(kMagic, sizeof(kMagic));
    w.Put(sourceHash);
    w.Put(static_cast<int32_t>(data.width));
    w.Put(static_cast<int32_t>(data.height));
    for (const AtlasFace& face : data.faces) {
        w.Put(face.ascent);
        w.Put(face.descent);
        w.Put(face.lineGap);
        for (const AtlasGlyph& g : face.glyphs) {
            for (float v : {g.advance, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1})
                w.Put(v);
            w.Put(static_cast<uint8_t>(g.visible ? 1 : 0));
        }
        w.PutBytes(face.kerning.data(), face.kerning.size() * sizeof(float));
    }
    w.PutBytes(data.pixels.data(), data.pixels.size());

    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::string partial = path + ".partial";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(partial.c_str(), "wb"), &std::fclose);
    const std::vector<char>& bytes = w.Bytes();
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                         std::fclose(file.release()) == 0;
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool FontAtlasFile::Read(const std::string& path, const uint64_t* expectedHash, TextAtlasData& data,
                         std::string& error) {
    std::vector<char> bytes;
    if (!ReadWholeFile(path, bytes)) {
        error = "no baked atlas " + path;
        return false;
    }
    Reader r(bytes);
    char magic[sizeof(kMagic)] = {};
    uint64_t hash = 0;
    int32_t width = 0, height = 0;
    if (!r.GetBytes(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0 ||
        !r.Get(hash) || !r.Get(width) || !r.Get(height)) {
        error = path + " is not a baked atlas of this version";
        return false;
    }
    if (expectedHash && hash != *expectedHash) {
        error = path + " was baked from other fonts or settings";
        return false;
    }
    if (width != kAtlasWidth || height <= 0 || height > 4 * kAtlasWidth) {
        error = path + " has a bad size";
        return false;
    }
    TextAtlasData in;
    in.width = width;
    in.height = height;
    bool ok = true;
    for (AtlasFace& face : in.faces) {
        ok = ok && r.Get(face.ascent) && r.Get(face.descent) && r.Get(face.lineGap);
        for (AtlasGlyph& g : face.glyphs) {
            uint8_t visible = 0;
            for (float* v : {&g.advance, &g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1})
                ok = ok && r.Get(*v);
            ok = ok && r.Get(visible);
            g.visible = visible != 0;
        }
        face.kerning.resize(static_cast<size_t>(kAtlasAsciiCount) * kAtlasAsciiCount);
        ok = ok && r.GetBytes(face.kerning.data(), face.kerning.size() * sizeof(float));
    }
    in.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    ok = ok && r.GetBytes(in.pixels.data(), in.pixels.size()) && r.AtEnd();
    if (!ok) {
        error = path + " is cut short or too long";
        return false;
    }
    data = std::move(in);
    return true;
}

}  // namespace ff
