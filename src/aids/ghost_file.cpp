/*
 * Keeps the best run of each level on disk and decides when a new run replaces it. offerGhost
 * loads the kept ghost through loadGhost, compares lengths, then encodes and writes the winner;
 * loadGhost reads the bytes, has decodeGhost check them and then checks that they belong to the
 * level asked for. Encoder and decoder share the size constants and byte helpers, so a change of
 * layout has to be made in both, with a new version number.
 */
#include "aids/ghost_file.h"

#include <array>
#include <cmath>
#include <cstring>

#include "platform/atomic_file.h"

namespace game::aids {

namespace {

constexpr char kMagic[7] = {'V', 'P', 'G', 'H', 'O', 'S', 'T'};
constexpr std::uint8_t kVersion = 1;
// Magic 7, version 1 and three 32-bit fields make 20 bytes; a pose also takes 20, three floats and
// four 16-bit numbers.
constexpr std::size_t kHeader = sizeof(kMagic) + 1 + 3 * 4;
constexpr std::size_t kPoseBytes = 3 * 4 + 4 * 2;
constexpr std::size_t kMaxFileBytes = kHeader + kMaxGhostPoses * kPoseBytes + 4;
/// A pose further than this from the origin (m) is not on any course.
constexpr float kFarthest = 100000.0f;

std::uint32_t crc32(std::span<const std::uint8_t> bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
std::uint32_t get32(const std::uint8_t* p)
{
    // Each byte is widened before its shift; a plain byte would become a signed int, which a top
    // byte of 128 or more overflows at 24 bits.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t floatBits(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
float bitsFloat(std::uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

} // namespace

std::filesystem::path ghostPath(const std::filesystem::path& dataDir, int kind, int level)
{
    return dataDir / "ghosts" / (std::to_string(kind) + "-" + std::to_string(level) + ".ghost");
}

std::vector<std::uint8_t> encodeGhost(const Ghost& ghost)
{
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof(kMagic));
    out.push_back(kVersion);
    put32(out, static_cast<std::uint32_t>(ghost.kind));
    put32(out, static_cast<std::uint32_t>(ghost.level));
    put32(out, static_cast<std::uint32_t>(ghost.poses.size()));
    for (const PackedPose& p : ghost.poses) {
        for (float f : {p.x, p.y, p.z}) put32(out, floatBits(f));
        for (std::int16_t q : p.q) put16(out, static_cast<std::uint16_t>(q));
    }
    // The checksum is worked out before put32 appends it, so it covers everything up to but not
    // including itself.
    put32(out, crc32(out));
    return out;
}

std::optional<Ghost> decodeGhost(std::span<const std::uint8_t> bytes, std::string& why)
{
    // The size test comes first, so the magic, the header fields and the trailing checksum can all
    // be read within bounds.
    if (bytes.size() < kHeader + 4 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        why = "not a ghost file";
        return std::nullopt;
    }
    if (bytes[sizeof(kMagic)] != kVersion) {
        why = "ghost file version " + std::to_string(bytes[sizeof(kMagic)]) + ", this game reads " + std::to_string(kVersion);
        return std::nullopt;
    }
    const std::uint8_t* p = bytes.data() + sizeof(kMagic) + 1;
    Ghost g;
    g.kind = static_cast<int>(get32(p));
    g.level = static_cast<int>(get32(p + 4));
    const std::uint32_t count = get32(p + 8);
    // The count is capped before it is multiplied and long before the resize, so a false count
    // cannot cause a huge allocation. The size must then match exactly: 300 poses need 20 + 6000 +
    // 4 = 6024 bytes.
    if (count > kMaxGhostPoses || bytes.size() != kHeader + count * kPoseBytes + 4) {
        why = "ghost file length does not match its pose count";
        return std::nullopt;
    }
    if (get32(bytes.data() + bytes.size() - 4) != crc32(bytes.first(bytes.size() - 4))) {
        why = "ghost file is damaged (checksum)";
        return std::nullopt;
    }
    g.poses.resize(count);
    p = bytes.data() + kHeader;
    for (PackedPose& pose : g.poses) {
        pose.x = bitsFloat(get32(p));
        pose.y = bitsFloat(get32(p + 4));
        pose.z = bitsFloat(get32(p + 8));
        for (int i = 0; i < 4; ++i) pose.q[i] = static_cast<std::int16_t>(get16(p + 12 + 2 * i));
        // Written as a negated "less than" so that NaN, which fails every comparison, is refused
        // too.
        if (!(std::fabs(pose.x) < kFarthest && std::fabs(pose.y) < kFarthest && std::fabs(pose.z) < kFarthest)) {
            why = "ghost file holds a pose off any course";
            return std::nullopt;
        }
        p += kPoseBytes;
    }
    return g;
}

std::optional<Ghost> loadGhost(const std::filesystem::path& dataDir, int kind, int level, std::string& why)
{
    const auto path = ghostPath(dataDir, kind, level);
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to nowhere still counts as present and
    // goes on to the reader instead of passing for "no ghost yet".
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        why = "no ghost yet";
        return std::nullopt;
    }
    const auto bytes = platform::readSmallFile(path, kMaxFileBytes, why);
    if (!bytes) return std::nullopt;
    auto ghost = decodeGhost(*bytes, why);
    // The level is stored inside the file as well as in its name, so a ghost copied or renamed to
    // another level's path is refused.
    if (ghost && (ghost->kind != kind || ghost->level != level)) {
        why = "ghost file belongs to kind " + std::to_string(ghost->kind) + " level " + std::to_string(ghost->level);
        return std::nullopt;
    }
    // decodeGhost accepts any count up to the cap, even zero; the lower limit is applied here.
    if (ghost && ghost->poses.size() < kMinGhostPoses) {
        why = path.string() + ": " + std::to_string(ghost->poses.size()) + " poses, too short to be a run";
        return std::nullopt;
    }
    if (ghost) return ghost;
    why = path.string() + ": " + why;
    return std::nullopt;
}

bool offerGhost(const std::filesystem::path& dataDir, int kind, int level, const Recording& run, std::string& why)
{
    if (!run.completed || run.vehicle.empty()) {
        why = "only a completed run becomes a ghost";
        return false;
    }
    if (run.vehicle.size() < kMinGhostPoses) {
        why = "a run of " + std::to_string(run.vehicle.size()) + " poses is shorter than the parking hold";
        return false;
    }
    std::string ignored;
    // Poses come at a fixed rate, so fewer poses means a faster run, and a tie keeps the older
    // ghost. When the kept file is missing or refused for any reason, the new run takes its place.
    if (const auto kept = loadGhost(dataDir, kind, level, ignored); kept && kept->poses.size() <= run.vehicle.size()) {
        why = "the kept ghost is as fast or faster";
        return false;
    }
    // A longer run is cut to its first kMaxGhostPoses poses, since decodeGhost would refuse a file
    // holding more.
    Ghost g{kind, level, {run.vehicle.begin(), run.vehicle.begin() + static_cast<std::ptrdiff_t>(std::min(run.vehicle.size(), kMaxGhostPoses))}};
    const auto path = ghostPath(dataDir, kind, level);
    std::string note;
    // The folder has to be in order before temporaries are cleared from it and the new file is
    // written there.
    if (!platform::ensureOwnFolder(path.parent_path(), note, why)) return false;
    platform::clearTemporaries(path.parent_path());
    if (!platform::writeFileAtomically(path, encodeGhost(g), why)) return false;
    why = note;
    return true;
}

} // namespace game::aids
