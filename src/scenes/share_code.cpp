/*
 * Turns levels and ghosts into text a player can copy, and back. Encoding packs the values into
 * bytes with Writer, appends part of a hash as a check, and writes the whole as base64 behind a
 * tag letter. Decoding undoes the text and the check first, then reads the bytes with Reader,
 * which throws at data it cannot accept; the public decoders turn that into nullopt and a reason.
 * The bytes carry no field marks, so writing and reading must agree step by step. Level ids, and a
 * ghost's tie to its level, hash the same packed level bytes.
 */
#include "scenes/share_code.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/strings.h"
#include "scenes/level_writer.h"

namespace scenes {

namespace {

using Bytes = std::vector<std::uint8_t>;
// First byte of every code, and part of what level ids are hashed from. `opened` refuses every
// other value, so raising it turns away older codes and also gives every level a new id.
constexpr std::uint8_t kVersion = 1;
/// A pasted text longer than this is no code of ours (a long ghost is some kilobytes).
constexpr std::size_t kMostCodeChars = 256 * 1024;
// Writer cuts names to this length and Reader refuses longer ones, so both must use the same
// limit.
constexpr std::size_t kMostNameBytes = 60;
/// A ghost code keeps every fifth pose: ten a second.
constexpr int kGhostStride = game::aids::Recording::kRate / 10;
// A letter's place here is its 6-bit value, in both directions; reordering them would make codes
// already shared unreadable.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// FNV-1a in 64 bits, where the product is meant to wrap. The check in each code and the level ids
// both rest on it, so a change here breaks codes and ids already in use.
std::uint64_t fnv1a(const std::uint8_t* p, std::size_t n)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

/// Thrown by the reader at the first byte that does not make sense.
struct Damaged {
    // Handed on through `why`, so it is worded for the player.
    std::string why;
};

class Writer {
public:
    Bytes bytes;
    void byte(std::uint8_t b) { bytes.push_back(b); }
    // Seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes 0xAC
    // 0x02: its low seven bits 0x2C with the top bit on, then 300 >> 7 = 2.
    void unsignedVarint(std::uint64_t v)
    {
        while (v >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    // Moves the sign to the lowest bit, so small negative steps stay short: 0, -1, 1, -2 become 0,
    // 1, 2, 3. Without it -1 would take ten bytes.
    void signedVarint(std::int64_t v) { unsignedVarint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    void fixed(float v, float unit) { signedVarint(std::llround(static_cast<double>(v) / unit)); }
    void centimetres(float v) { fixed(v, 0.01f); }
    // `last` belongs to the caller and moves on to `p`, so Reader::point must be given the same
    // chain of points.
    void point(platform::Vec2 p, platform::Vec2& last)
    {
        // Pieces of a list stand near each other: each after the first as a step from the one before.
        centimetres(p.x - last.x);
        centimetres(p.y - last.y);
        last = p;
    }
    void heading(float degrees)
    {
        long tenths = std::lround(std::fmod(static_cast<double>(degrees), 360.0) * 10.0);
        // The inner remainder can be negative: -90 degrees gives -900, then 2700. Rounding can
        // also reach 3600, as for 359.97 degrees, which folds to 0; Reader::heading would refuse
        // 3600.
        tenths = ((tenths % 3600) + 3600) % 3600;
        unsignedVarint(static_cast<std::uint64_t>(tenths));
    }
    void pose(const GroundPose& p, platform::Vec2& last)
    {
        point(p.position, last);
        heading(p.heading);
    }
    void size(platform::Vec2 s)
    {
        centimetres(s.x);
        centimetres(s.y);
    }
    // Alpha is left out and comes back as 1. Clamping keeps each byte within 0 to 100, the range
    // Reader::colour accepts.
    void colour(const platform::Color& c)
    {
        // Hundredths: the colours levels are written with come back exactly.
        for (float v : {c.r, c.g, c.b}) byte(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 100.0f)));
    }
    void text(const std::string& s)
    {
        const std::size_t n = std::min(s.size(), kMostNameBytes);
        unsignedVarint(n);
        bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
};

class Reader {
public:
    // The bytes are held by reference and must outlive the reader; `end` must not lie past their
    // size, since `byte` checks against nothing else.
    Reader(const Bytes& b, std::size_t end) : mBytes(b), mEnd(end) {}
    std::uint8_t byte()
    {
        if (mAt >= mEnd) throw Damaged{"the code is cut short"};
        return mBytes[mAt++];
    }
    std::uint64_t unsignedVarint()
    {
        std::uint64_t v = 0;
        // Ten bytes at most, with shifts from 0 to 63; a number that still goes on after that is
        // refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        throw Damaged{"the code holds a number too long"};
    }
    std::int64_t signedVarint()
    {
        const std::uint64_t u = unsignedVarint();
        // Undoes the sign folding: 3 gives 1 ^ -1 = -2.
        return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
    }
    /// A count of list entries, at most `most`.
    std::size_t count(std::size_t most)
    {
        const std::uint64_t n = unsignedVarint();
        if (n > most) throw Damaged{"the code lists more pieces than a level can hold"};
        return static_cast<std::size_t>(n);
    }
    float fixed(float unit)
    {
        const std::int64_t v = signedVarint();
        // With a unit of 0.01 this allows one million either way.
        if (v > 100000000 || v < -100000000) throw Damaged{"the code holds a number out of range"};
        return static_cast<float>(static_cast<double>(v) * unit);
    }
    float centimetres() { return fixed(0.01f); }
    platform::Vec2 point(platform::Vec2& last)
    {
        // Declarators are evaluated in order, so x is read before y, as Writer::point wrote them.
        const float x = centimetres(), y = centimetres();
        last += platform::Vec2(x, y);
        return last;
    }
    float heading()
    {
        const std::uint64_t t = unsignedVarint();
        if (t >= 3600) throw Damaged{"the code holds a heading out of range"};
        return static_cast<float>(t) / 10.0f;
    }
    GroundPose pose(platform::Vec2& last)
    {
        GroundPose p;
        p.position = point(last);
        p.heading = heading();
        return p;
    }
    platform::Vec2 size()
    {
        const float w = centimetres();
        return {w, centimetres()};
    }
    platform::Color colour()
    {
        float rgb[3];
        for (float& v : rgb) {
            const std::uint8_t b = byte();
            if (b > 100) throw Damaged{"the code holds a colour out of range"};
            v = b / 100.0f;
        }
        return {rgb[0], rgb[1], rgb[2], 1.0f};
    }
    std::string text()
    {
        const std::size_t n = count(kMostNameBytes);
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(byte()));
        return s;
    }
    bool done() const { return mAt == mEnd; }

private:
    const Bytes& mBytes;
    std::size_t mEnd;
    std::size_t mAt = 0;
};

// Three bytes become four letters. A tail of one byte becomes two letters and a tail of two
// becomes three, filled up with zero bits.
std::string base64(const Bytes& b)
{
    std::string out;
    for (std::size_t i = 0; i < b.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{b[i]} << 16) | (i + 1 < b.size() ? std::uint32_t{b[i + 1]} << 8 : 0u) |
                                (i + 2 < b.size() ? std::uint32_t{b[i + 2]} : 0u);
        const std::size_t chars = b.size() - i >= 3 ? 4 : b.size() - i + 1;
        for (std::size_t k = 0; k < chars; ++k) out.push_back(kAlphabet[(n >> (18 - 6 * k)) & 63]);
    }
    return out;
}

// Gathers six bits a letter and gives out a byte whenever eight are there. Two letters, twelve
// bits, give one byte; the four filler bits left at the end are dropped.
std::optional<Bytes> unbase64(const std::string& text)
{
    Bytes out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        // strchr also finds the zero that ends the alphabet, so a zero character has to be turned
        // away first or it would count as value 64.
        const char* at = c ? std::strchr(kAlphabet, c) : nullptr;
        if (!at) return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1u;
        }
    }
    return out;
}

/// The text with the check appended, and its tag letter in front.
std::string sealed(char tag, Bytes bytes)
{
    const std::uint64_t h = fnv1a(bytes.data(), bytes.size());
    // The low four bytes of the hash, lowest first, as `opened` compares them. The tag letter is
    // not part of the hash.
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(h >> (8 * k)));
    return std::string(1, tag) + base64(bytes);
}

/// The data of a code of `tag`, its check removed; nullopt with `why` when it is not one.
std::optional<Bytes> opened(std::string code, char tag, std::string& why)
{
    // What a player pastes may come with spaces or line breaks around or inside it.
    std::erase_if(code, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    if (code.size() > kMostCodeChars) {
        why = "the code is far too long to be one";
        return std::nullopt;
    }
    // The other tag is recognised so that a player who pastes the wrong sort of code is told so.
    const char other = tag == 'L' ? 'G' : 'L';
    if (code.empty()) {
        why = "the code is empty";
        return std::nullopt;
    }
    if (code[0] == other) {
        why = tag == 'L' ? "this is a ghost's code, not a level's" : "this is a level's code, not a ghost's";
        return std::nullopt;
    }
    auto bytes = code[0] == tag ? unbase64(code.substr(1)) : std::nullopt;
    if (!bytes) {
        why = "this is not a code of the game (or it is damaged)";
        return std::nullopt;
    }
    // A version byte, at least one byte of data and the four of the check; this also keeps the
    // subtraction below from wrapping.
    if (bytes->size() < 6) {
        why = "the code is cut short";
        return std::nullopt;
    }
    const std::size_t n = bytes->size() - 4;
    const std::uint64_t h = fnv1a(bytes->data(), n);
    for (int k = 0; k < 4; ++k)
        if ((*bytes)[n + static_cast<std::size_t>(k)] != static_cast<std::uint8_t>(h >> (8 * k))) {
            why = "the code is damaged: a letter is missing or changed";
            return std::nullopt;
        }
    bytes->resize(n);
    // Looked at after the check, so a garbled version byte is reported as damage, not as a newer
    // game.
    if ((*bytes)[0] != kVersion) {
        why = "the code comes from a newer version of the game";
        return std::nullopt;
    }
    return bytes;
}

// The layout of a level, which readLevel follows in the same order. Adding or moving a field
// changes the code format and the id of every level with it.
Bytes levelBytes(game::VehicleType kind, const LevelData& l)
{
    Writer w;
    w.byte(kVersion);
    w.byte(static_cast<std::uint8_t>(kind));
    w.byte(static_cast<std::uint8_t>(l.setting));
    // The third bit tells the reader whether a trailer's place follows the parking place. A time
    // limit and a trailer's place without a trailer give 1 | 4 = 5.
    w.byte(static_cast<std::uint8_t>((l.timeLimit ? 1 : 0) | (l.trailer ? 2 : 0) | (l.trailerPlace ? 4 : 0)));
    w.text(l.name);
    // Whole minutes: 2.5 becomes 2. Negatives become 0 first, because casting a negative float to
    // an unsigned type is undefined from -1 down.
    w.unsignedVarint(static_cast<std::uint64_t>(std::max(0.0f, l.minutes)));
    w.fixed(l.seconds, 0.01f);
    platform::Vec2 last{0.0f};
    w.point(l.courseMin, last);
    w.point(l.courseMax, last);
    // The spawn starts a new chain from the origin. From here one chain runs through all the
    // lists, so a point read out of turn would shift the ones after it.
    last = {0.0f, 0.0f};
    w.pose(l.spawn, last);
    w.pose(l.parkPlace.pose, last);
    w.size(l.parkPlace.size);
    if (l.trailerPlace) {
        w.pose(l.trailerPlace->pose, last);
        w.size(l.trailerPlace->size);
    }
    w.unsignedVarint(l.obstacles.size());
    for (const auto& o : l.obstacles) {
        w.byte(static_cast<std::uint8_t>(o.kind));
        w.pose(o.pose, last);
        w.centimetres(o.length);
    }
    w.unsignedVarint(l.parkedCars.size());
    for (const auto& c : l.parkedCars) {
        w.byte(static_cast<std::uint8_t>(c.vehicle));
        w.pose(c.pose, last);
        w.colour(c.color);
    }
    w.unsignedVarint(l.traffic.size());
    for (const auto& t : l.traffic) {
        w.byte(static_cast<std::uint8_t>(t.vehicle));
        w.colour(t.color);
        w.point(t.from, last);
        w.point(t.to, last);
        w.fixed(t.speed, 0.01f);
        w.fixed(t.every, 0.01f);
        w.fixed(t.start, 0.01f);
    }
    w.unsignedVarint(l.kerbs.size());
    for (const auto& k : l.kerbs) {
        w.point(k.from, last);
        w.point(k.to, last);
    }
    w.unsignedVarint(l.bays.size());
    for (const auto& b : l.bays) {
        w.pose(b.pose, last);
        w.size(b.size);
    }
    w.unsignedVarint(l.decks.size());
    for (const auto& d : l.decks) {
        w.pose(d.pose, last);
        w.size(d.size);
        w.centimetres(d.height);
    }
    w.unsignedVarint(l.ramps.size());
    for (const auto& r : l.ramps) {
        w.pose(r.pose, last);
        w.size(r.size);
        w.centimetres(r.height);
    }
    return std::move(w.bytes);
}

// `count` is one more than the highest value accepted. An enum that gains a value at its end needs
// the number at its calls raised, or codes using it are refused.
template <typename T>
T enumFrom(std::uint8_t b, int count, const char* what)
{
    if (b >= count) throw Damaged{std::string("the code holds an unknown ") + what};
    return static_cast<T>(b);
}

SharedLevel readLevel(const Bytes& bytes)
{
    Reader r(bytes, bytes.size());
    r.byte(); // the version, checked when opened
    SharedLevel out;
    out.kind = enumFrom<game::VehicleType>(r.byte(), 3, "kind of vehicle");
    LevelData& l = out.level;
    l.setting = enumFrom<Setting>(r.byte(), 4, "setting");
    const std::uint8_t flags = r.byte();
    if (flags > 7) throw Damaged{"the code holds unknown switches"};
    l.timeLimit = flags & 1;
    l.trailer = flags & 2;
    l.name = r.text();
    // `count` serves here as a bounded number: at most 1000 minutes.
    l.minutes = static_cast<float>(r.count(1000));
    l.seconds = r.fixed(0.01f);
    platform::Vec2 last{0.0f};
    l.courseMin = r.point(last);
    l.courseMax = r.point(last);
    last = {0.0f, 0.0f};
    l.spawn = r.pose(last);
    l.parkPlace.pose = r.pose(last);
    l.parkPlace.size = r.size();
    if (flags & 4) {
        ParkPlaceData p;
        p.pose = r.pose(last);
        p.size = r.size();
        l.trailerPlace = p;
    }
    // The count is read once, in the loop's initialiser, ahead of the entries. The limits in these
    // loops bound how much a code can make the game build.
    for (std::size_t i = 0, n = r.count(300); i < n; ++i) {
        ObstacleData o;
        o.kind = enumFrom<ObstacleKind>(r.byte(), 6, "piece");
        o.pose = r.pose(last);
        o.length = r.centimetres();
        l.obstacles.push_back(o);
    }
    for (std::size_t i = 0, n = r.count(100); i < n; ++i) {
        ParkedCarData c;
        c.vehicle = enumFrom<ParkedKind>(r.byte(), 3, "parked vehicle");
        c.pose = r.pose(last);
        c.color = r.colour();
        l.parkedCars.push_back(c);
    }
    for (std::size_t i = 0, n = r.count(20); i < n; ++i) {
        TrafficData t;
        t.vehicle = enumFrom<ParkedKind>(r.byte(), 3, "traffic vehicle");
        t.color = r.colour();
        t.from = r.point(last);
        t.to = r.point(last);
        t.speed = r.fixed(0.01f);
        t.every = r.fixed(0.01f);
        t.start = r.fixed(0.01f);
        l.traffic.push_back(t);
    }
    for (std::size_t i = 0, n = r.count(300); i < n; ++i) {
        KerbData k;
        k.from = r.point(last);
        k.to = r.point(last);
        l.kerbs.push_back(k);
    }
    for (std::size_t i = 0, n = r.count(300); i < n; ++i) {
        BayLinesData b;
        b.pose = r.pose(last);
        b.size = r.size();
        l.bays.push_back(b);
    }
    for (std::size_t i = 0, n = r.count(20); i < n; ++i) {
        DeckData d;
        d.pose = r.pose(last);
        d.size = r.size();
        d.height = r.centimetres();
        l.decks.push_back(d);
    }
    for (std::size_t i = 0, n = r.count(20); i < n; ++i) {
        RampData d;
        d.pose = r.pose(last);
        d.size = r.size();
        d.height = r.centimetres();
        l.ramps.push_back(d);
    }
    // Leftover bytes mean the fields were not read as they were written, so even a level that
    // looks whole is refused.
    if (!r.done()) throw Damaged{"the code goes on past its level"};
    return out;
}

/// A ghost code keeps every fifth pose and the last one.
std::size_t ghostKeys(std::size_t poses)
{
    if (poses == 0) return 0;
    // With a stride of 5, 12 poses give 11 / 5 + 1 = 3 keys, at 0, 5 and 10, plus one for pose 11.
    // With 11 poses the third key is already the last pose.
    return (poses - 1) / kGhostStride + 1 + ((poses - 1) % kGhostStride ? 1 : 0);
}
// Held to the last pose: of 12 poses, key 3 stands at min(15, 11) = 11. `poses` must be above
// zero, or the subtraction wraps.
std::size_t keyFrame(std::size_t key, std::size_t poses) { return std::min(key * kGhostStride, poses - 1); }

std::string hex(std::uint64_t v) { return platform::format("%016llx", static_cast<unsigned long long>(v)); }

} // namespace

std::string encodeLevelCode(game::VehicleType kind, const LevelData& level) { return sealed('L', levelBytes(kind, level)); }

std::optional<SharedLevel> decodeLevelCode(const std::string& code, std::string& why)
{
    const auto bytes = opened(code, 'L', why);
    if (!bytes) return std::nullopt;
    SharedLevel shared;
    try {
        shared = readLevel(*bytes);
    } catch (const Damaged& d) {
        why = d.why;
        return std::nullopt;
    }
    // Every check a level file gets: what the code holds goes through the loader itself.
    std::string error;
    auto set = parseLevelSet(levelFileText(shared.kind, shared.level), "the code", shared.kind, error);
    if (!set) {
        why = error;
        return std::nullopt;
    }
    // The loader's result replaces the level read from the bytes; the kind stays as the code gave
    // it.
    shared.level = set->levels.front();
    return shared;
}

LevelData sharedForm(game::VehicleType kind, const LevelData& level)
{
    std::string ignored;
    // A level whose code is not accepted comes back unchanged, and the reason is dropped.
    if (auto back = decodeLevelCode(encodeLevelCode(kind, level), ignored)) return back->level;
    return level;
}

// Differences the code rounds away do not change the id: deck heights of 1.001 and 1.004 are both
// written as 100.
std::string levelId(game::VehicleType kind, const LevelData& level)
{
    const Bytes b = levelBytes(kind, sharedForm(kind, level));
    return hex(fnv1a(b.data(), b.size()));
}

std::string encodeGhostCode(game::VehicleType kind, const LevelData& level, const game::aids::Ghost& ghost)
{
    Writer w;
    w.byte(kVersion);
    // The same hash as levelId, stored as eight raw bytes, so the decoder can tell whether the
    // ghost belongs to its level.
    const Bytes id = levelBytes(kind, sharedForm(kind, level));
    const std::uint64_t h = fnv1a(id.data(), id.size());
    for (int k = 0; k < 8; ++k) w.byte(static_cast<std::uint8_t>(h >> (8 * k)));
    const std::size_t samples = ghostKeys(ghost.poses.size());
    w.unsignedVarint(samples);
    w.unsignedVarint(ghost.poses.size());
    std::int64_t last[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < samples; ++k) {
        const auto& p = ghost.poses[keyFrame(k, ghost.poses.size())];
        // Only the turn about the vertical axis is kept, taken from where the forward axis points;
        // pitch and roll come back as zero.
        const platform::Vec3 f = platform::rotate(p.rotation(), {0.0f, 0.0f, 1.0f});
        // Rounded before the subtraction, so the steps add up to the rounded values and no error
        // builds up along the path.
        const std::int64_t now[4] = {std::llround(p.x * 100.0), std::llround(p.y * 100.0), std::llround(p.z * 100.0),
                                     std::llround(std::atan2(f.x, f.z) * platform::kRadToDeg * 10.0)};
        for (int c = 0; c < 4; ++c) {
            std::int64_t d = now[c] - last[c];
            // From -179.0 to 179.0 degrees the plain step is 3580 tenths; this makes it -20. The
            // reader then arrives at -181.0, the same direction.
            if (c == 3) d = ((d + 1800) % 3600 + 3600) % 3600 - 1800; // the short way round
            w.signedVarint(d);
            last[c] = now[c];
        }
    }
    return sealed('G', std::move(w.bytes));
}

std::optional<game::aids::Ghost> decodeGhostCode(const std::string& code, game::VehicleType kind, const LevelData& level,
                                                 std::string& why)
{
    const auto bytes = opened(code, 'G', why);
    if (!bytes) return std::nullopt;
    try {
        Reader r(*bytes, bytes->size());
        r.byte();
        const Bytes id = levelBytes(kind, sharedForm(kind, level));
        const std::uint64_t h = fnv1a(id.data(), id.size());
        for (int k = 0; k < 8; ++k)
            if (r.byte() != static_cast<std::uint8_t>(h >> (8 * k))) {
                why = "this ghost was driven on another level";
                return std::nullopt;
            }
        // ghostKeys gives at most (poses - 1) / stride + 2, so the longest ghost still fits.
        const std::size_t samples = r.count(game::aids::kMaxGhostPoses / kGhostStride + 2);
        const std::size_t poses = r.count(game::aids::kMaxGhostPoses);
        // Also settles the empty ghost: no poses means no keys, and any pose means at least one
        // key, which `keys.size() - 1` below relies on.
        if (samples != ghostKeys(poses)) throw Damaged{"the ghost's length does not add up"};
        std::vector<platform::Vec4> keys;
        // Summed as doubles, since a huge step could overflow a signed integer.
        double now[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < samples; ++i) {
            for (double& v : now) v += static_cast<double>(r.signedVarint());
            keys.push_back({static_cast<float>(now[0] / 100.0), static_cast<float>(now[1] / 100.0), static_cast<float>(now[2] / 100.0),
                            static_cast<float>(now[3] / 10.0)});
        }
        if (!r.done()) throw Damaged{"the code goes on past its ghost"};
        game::aids::Ghost ghost;
        ghost.kind = static_cast<int>(kind);
        for (std::size_t i = 0; i < poses; ++i) {
            // Between two kept poses the ghost moves on a straight line and turns evenly.
            const std::size_t k = std::min(i / kGhostStride, keys.size() - 1);
            const std::size_t next = std::min(k + 1, keys.size() - 1);
            const std::size_t from = keyFrame(k, poses), to = keyFrame(next, poses);
            // When the last pose falls on a full stride, both keys are the same there and t is 0
            // instead of a division by zero.
            const float t = to > from ? static_cast<float>(i - from) / static_cast<float>(to - from) : 0.0f;
            const platform::Vec4 a = keys[k], b = keys[next];
            const float turn = std::remainder(b.w - a.w, 360.0f);
            const platform::Vec3 at = platform::Vec3(a) + (platform::Vec3(b) - platform::Vec3(a)) * t;
            ghost.poses.push_back(game::aids::PackedPose::pack(at, platform::quatFromEuler({0.0f, a.w + turn * t, 0.0f})));
        }
        return ghost;
    } catch (const Damaged& d) {
        why = d.why;
        return std::nullopt;
    }
}

} // namespace scenes
