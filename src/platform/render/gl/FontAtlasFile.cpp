/*
 * Stores a baked atlas as one binary file and loads it back, and hashes the fonts and settings a
 * bake depends on. Write puts the caller's source hash in the header, and Read can compare it with
 * a fresh SourceHash to tell whether the file still matches. Writer and Reader copy raw values
 * without tags or lengths, so Write and Read must go through the fields in exactly the same order.
 * Both errors and short files end in a false return with a message.
 */
#include "platform/render/gl/FontAtlasFile.hpp"

#include "platform/data/MappedFile.hpp"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace ff {

namespace {

// Values are copied to and from the file as they lie in memory, and the hash reads its words the
// same way.
static_assert(std::endian::native == std::endian::little, "the atlas file is little-endian");

// The last byte also goes into the source hash through AddSettings, so changing it makes Read
// reject older files and changes the hash too.
constexpr char kMagic[8] = {'F', 'F', 'A', 'T', 'L', 'A', 'S', 1};

// Fast enough to run over both fonts at every start (a megabyte and a half):
// four independent lanes of eight bytes per step, so the multiplications
// overlap. It tells files apart; it is no checksum against attack.
class Hasher {
  public:
    void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }
    // The state carries over from call to call, so the order of calls matters, and the same bytes
    // split over two calls hash differently than in one.
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Each lane starts from a different value, so equal words in different lanes don't mix
        // alike.
        uint64_t lanes[4] = {hash_, hash_ ^ 0x243F6A8885A308D3ull, hash_ ^ 0x13198A2E03707344ull,
                             hash_ ^ 0xA4093822299F31D0ull};
        // 77 bytes, for example, go as two steps of 32, one word of 8 and a tail of 5.
        size_t i = 0;
        for (; i + 32 <= size; i += 32) {
            for (size_t lane = 0; lane < 4; ++lane)
                lanes[lane] = Mixed(lanes[lane], Word(bytes + i + 8 * lane));
        }
        for (const uint64_t lane : lanes)
            hash_ = Mixed(hash_, lane);
        for (; i + 8 <= size; i += 8)
            hash_ = Mixed(hash_, Word(bytes + i));
        uint64_t tail = 0;
        // At most 7 bytes are left, so the top byte of tail stays zero. The low byte of the size
        // goes there, which tells trailing zero bytes from missing ones.
        std::memcpy(&tail, bytes + i, size - i);
        hash_ = Mixed(hash_, tail ^ (static_cast<uint64_t>(size) << 56));
    }
    uint64_t Value() const { return hash_; }

  private:
    static uint64_t Word(const unsigned char* at) {
        uint64_t word = 0;
        // memcpy because the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, at, 8);
        return word;
    }
    static uint64_t Mixed(uint64_t hash, uint64_t word) {
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        // Multiplying carries changes only towards the high bits; the shift brings them back down
        // for the next round.
        return hash ^ (hash >> 31);
    }
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

class Writer {
  public:
    // Copies the object's memory, so T should be a plain value without padding. Callers cast to
    // fixed-width types to keep the layout the same everywhere.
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
    // Only a view: the bytes have to outlive the reader and whatever Take returns.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <typename T>
    bool Get(T& value) {
        return GetBytes(&value, sizeof(T));
    }
    bool GetBytes(void* out, size_t size) {
        // at_ never passes the end, so the subtraction can't wrap, while at_ + size could. A
        // failed read leaves the position and out as they were.
        if (bytes_.size() - at_ < size) return false;
        std::memcpy(out, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    // The next `size` bytes in place, or empty when fewer are left.
    std::string_view Take(size_t size) {
        if (bytes_.size() - at_ < size) return {};
        const std::string_view taken = bytes_.substr(at_, size);
        at_ += size;
        return taken;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// Everything a bake depends on besides the fonts.
void AddSettings(Hasher& h) {
    // The bake size is a float, so it is scaled to keep three decimals: 42.5 would count as 42500.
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
    for (const char* name : kAtlasFontFiles) {
        std::string error;
        const MappedFile font = MappedFile::Open(fontDirectory + "/" + name, error);
        // A missing font and an empty one both end here, with hash left untouched.
        if (font.Bytes().empty()) return false;
        h.Add(font.Bytes());
    }
    hash = h.Value();
    return true;
}

bool FontAtlasFile::Write(const std::string& path, const TextAtlasData& data, uint64_t sourceHash,
                          std::string& error) {
    // The whole file is put together in memory first, so the disk sees a single write.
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
            // Written field by field and not as a struct, which keeps padding out of the file:
            // nine floats and one byte make 37 bytes per glyph.
            for (float v : {g.advance, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1})
                w.Put(v);
            w.Put(static_cast<uint8_t>(g.visible ? 1 : 0));
        }
        // The length is not stored. Read expects kAtlasAsciiCount squared entries, so the table
        // must have that size.
        w.PutBytes(face.kerning.data(), face.kerning.size() * sizeof(float));
    }
    w.PutBytes(data.pixels.data(), data.pixels.size());

    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::string partial = path + ".partial";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(partial.c_str(), "wb"), &std::fclose);
    const std::vector<char>& bytes = w.Bytes();
    // fclose can still fail while flushing, so its result counts as part of the write. release()
    // hands the file over first, or the pointer would close it a second time; after a short write
    // the pointer does the closing.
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
    std::string why;
    const MappedFile file = MappedFile::Open(path, why);
    if (file.Bytes().empty()) {
        error = "no baked atlas " + path;
        return false;
    }
    // Reads straight from the mapping, so file has to stay open until the pixels are copied below.
    Reader r(file.Bytes());
    char magic[sizeof(kMagic)] = {};
    uint64_t hash = 0;
    int32_t width = 0, height = 0;
    // The magic is compared before anything else is read, so a foreign file is turned away before
    // its numbers mean anything.
    if (!r.GetBytes(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0 ||
        !r.Get(hash) || !r.Get(width) || !r.Get(height)) {
        error = path + " is not a baked atlas of this version";
        return false;
    }
    // A null expectedHash accepts an atlas baked from any fonts.
    if (expectedHash && hash != *expectedHash) {
        error = path + " was baked from other fonts or settings";
        return false;
    }
    // Checked before the two are multiplied into a texel count. The width must equal the constant,
    // while the height may vary up to four times that.
    if (width != kAtlasWidth || height <= 0 || height > 4 * kAtlasWidth) {
        error = path + " has a bad size";
        return false;
    }
    // Filled locally, so the caller's data stays as it was when a later check fails.
    TextAtlasData in;
    in.width = width;
    in.height = height;
    // Once false it stays false and the remaining reads are skipped; the single test at the end
    // covers them all.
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
    const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const std::string_view pixels = ok ? r.Take(texels) : std::string_view();
    // AtEnd also refuses a file with bytes left over after the last texel.
    ok = ok && pixels.size() == texels && r.AtEnd();
    // As bytes of the vector's own type, so the copy is one memmove, not a
    // loop converting char by char (which the browser runs slowly until it
    // optimises it).
    const auto* texelBytes = reinterpret_cast<const uint8_t*>(pixels.data());
    if (ok) in.pixels.assign(texelBytes, texelBytes + pixels.size());
    if (!ok) {
        error = path + " is cut short or too long";
        return false;
    }
    data = std::move(in);
    return true;
}

}  // namespace ff
