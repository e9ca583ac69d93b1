// Builds the five asset tables and the wave scripts from the readable sources in assets/:
//   datagen <assets dir> <output root> [<seed dir>]
// writes <output root>/data/{Weapon,zombie,Item,StageStar,TextData}.dat, the stage
// scripts data/stage/stage<world>_<stage>.dat and the endless script data/stage/Unlimit.dat
// and, when a seed dir is given, copies of them plus a sample main save file as fuzz seeds.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "battle/WaveScript.h"
#include "core/Records.h"
#include "tools/datagen/TableWriter.h"

namespace {

using Row = std::map<std::string, std::string>;

// Ends the run with status 1. Callers count on it not returning and use the value they checked
// right after the call. Files written before the failure stay on disk.
[[noreturn]] void fail(const std::string& what) {
  fprintf(stderr, "datagen: %s\n", what.c_str());
  exit(1);
}

// RFC 4180 fields: quotes around a field, "" inside it.
std::vector<std::string> splitCsvLine(const std::string& line, const std::string& where) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // The doubled quote has to be tested before the closing one, otherwise the first of the pair
      // would end the quoting. The field "a""b" comes out as a"b.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cur += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      // Quoting may begin anywhere in a field, not just at its start, and commas inside it are
      // kept: a"b,c"d is the single field ab,cd.
      quoted = true;
    } else if (c == ',') {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      // A carriage return outside quotes is dropped, so files with CRLF line ends give the same
      // last field as files with LF.
      cur += c;
    }
  }
  // Input comes one line at a time, so a quoted field cannot run over a line break; one left open
  // is an error.
  if (quoted) fail(where + ": unterminated quote");
  // The last field has no comma after it and is added here. A line ending in a comma therefore
  // yields a final empty field.
  out.push_back(cur);
  return out;
}

// Keys every field by its header name, so columns may stand in any order and extra ones are
// ignored by the builders. The header has to be the very first line; comments and blank lines are
// skipped only after it.
std::vector<Row> readCsv(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot open " + path);
  std::string line;
  if (!std::getline(in, line)) fail(path + ": empty");
  std::vector<std::string> header = splitCsvLine(line, path);
  std::vector<Row> rows;
  int lineNo = 1;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    std::string where = path + ":" + std::to_string(lineNo);
    std::vector<std::string> f = splitCsvLine(line, where);
    if (f.size() != header.size()) fail(where + ": wrong number of fields");
    Row r;
    for (size_t i = 0; i < f.size(); ++i) r[header[i]] = f[i];
    // The position travels with the row under a key of its own, which lets every later check name
    // the offending line without more parameters.
    r["@where"] = where;
    rows.push_back(r);
  }
  return rows;
}

// Reads a column as a decimal integer within lo and hi, both included, or ends the run. Callers
// pass bounds that fit the target field, so their narrowing casts lose nothing.
long num(const Row& r, const char* key, long lo, long hi) {
  auto it = r.find(key);
  if (it == r.end()) fail(r.at("@where") + ": no column " + key);
  char* end = nullptr;
  errno = 0;
  long v = strtol(it->second.c_str(), &end, 10);
  // Three failures are caught: errno is set when the value overflows a long, end still at the
  // start means no digits (an empty field too), and a leftover character means text such as "12x".
  if (errno || end == it->second.c_str() || *end) fail(r.at("@where") + ": " + key + " is not an integer");
  if (v < lo || v > hi) fail(r.at("@where") + ": " + key + " out of range");
  return v;
}

// Accepts the field only if strtof consumes all of it. Unlike num it checks no range.
float real(const Row& r, const char* key) {
  const std::string& s = r.at(key);
  char* end = nullptr;
  float v = strtof(s.c_str(), &end);
  if (end == s.c_str() || *end) fail(r.at("@where") + ": " + key + " is not a number");
  return v;
}

// Copies no terminator, so the field must be zeroed beforehand, as oneGroup does with its record.
// Refusing a length equal to size keeps at least one zero at the end. The limit counts bytes, so a
// UTF-8 character may use up several.
void text(const Row& r, const char* key, char* field, size_t size) {
  const std::string& s = r.at(key);
  if (s.size() >= size) fail(r.at("@where") + ": " + key + " longer than " + std::to_string(size - 1) + " bytes");
  memcpy(field, s.data(), s.size());
}

// Lookups take the first match, so a repeated key would hide a row without a word.
void unique(std::set<long>& seen, long key, const Row& r) {
  if (!seen.insert(key).second) fail(r.at("@where") + ": key repeats an earlier row");
}

// A table of one group, a record a row; `key` tells the rows apart and must not repeat.
template <class Record, class Key, class Fill>
std::vector<uint8_t> oneGroup(const std::vector<Row>& rows, Key key, Fill fill) {
  TableWriter t;
  t.group();
  std::set<long> seen;
  for (const Row& r : rows) {
    unique(seen, key(r), r);
    // A fresh zeroed record per row: text depends on it, and no value of the row before can leak
    // into this one.
    Record rec{};
    fill(r, rec);
    t.add(rec);
  }
  return t.bytes();
}

std::vector<uint8_t> weapons(const std::vector<Row>& rows) {
  // A weapon has one row per level, so the key joins both. Levels stay below 256 and cannot run
  // into the next id: id 3 at level 2 gives 3 * 256 + 2 = 770.
  return oneGroup<ST_WEAPON_INFO>(
      rows, [](const Row& r) { return num(r, "id", 0, 12) * 256 + num(r, "level", 0, 255); },
      [](const Row& r, ST_WEAPON_INFO& w) {
        w.nWeaponId = static_cast<uint8_t>(num(r, "id", 0, 12));
        w.nLevel = static_cast<uint8_t>(num(r, "level", 0, 255));
        w.nSlotKind = static_cast<uint8_t>(num(r, "kind", 0, 255));
        w.nPower = static_cast<uint8_t>(num(r, "power", 0, 255));
        w.nPowerPrice = static_cast<int32_t>(num(r, "power_price", 0, INT32_MAX));
        w.fFireSpeed = real(r, "fire_speed");
        w.fReloadTime = real(r, "reload_time");
        w.nReloadPrice = static_cast<int32_t>(num(r, "reload_price", 0, INT32_MAX));
        w.nMagazine = static_cast<uint8_t>(num(r, "magazine", 0, 255));
        w.nMagazinePrice = static_cast<int32_t>(num(r, "magazine_price", 0, INT32_MAX));
        w.nFireCount = static_cast<int32_t>(num(r, "fire_count", 0, INT32_MAX));
        w.nBonus = static_cast<uint8_t>(num(r, "bonus", 0, 255));
        w.nGoldPrice = static_cast<int32_t>(num(r, "gold_price", 0, INT32_MAX));
        w.nMedalPrice = static_cast<uint8_t>(num(r, "medal_price", 0, 255));
      });
}

std::vector<uint8_t> zombies(const std::vector<Row>& rows) {
  return oneGroup<ST_ZOMBIE_INFO>(
      rows, [](const Row& r) { return num(r, "id", 0, 65535); },
      [](const Row& r, ST_ZOMBIE_INFO& z) {
        // These ids are also the enemy types that the wave scripts may name, see scriptTypes.
        z.nId = static_cast<uint16_t>(num(r, "id", 0, 65535));
        z.nDamage = static_cast<uint8_t>(num(r, "damage", 0, 255));
        z.nAttackTime = static_cast<uint8_t>(num(r, "attack_time", 0, 255));
        z.nHp = static_cast<uint16_t>(num(r, "hp", 0, 65535));
        z.nDefence = static_cast<uint8_t>(num(r, "defence", 0, 255));
        z.nWalkTime = static_cast<uint8_t>(num(r, "walk_time", 0, 255));
        z.nReward = static_cast<uint16_t>(num(r, "reward", 0, 65535));
        z.nExtra = static_cast<uint8_t>(num(r, "extra", 0, 255));
      });
}

std::vector<uint8_t> items(const std::vector<Row>& rows) {
  return oneGroup<ST_ITEM_INFO>(
      rows, [](const Row& r) { return num(r, "type", 0, 255); },
      [](const Row& r, ST_ITEM_INFO& it) {
        it.nType = static_cast<uint8_t>(num(r, "type", 0, 255));
        it.nPrice = static_cast<uint16_t>(num(r, "price", 0, 65535));
        // The limits come from the record's own arrays, so changing their size there moves the
        // check along with it.
        text(r, "name", it.szName, sizeof it.szName);
        text(r, "description", it.szDesc, sizeof it.szDesc);
      });
}

// One group per world, in world order; rows must come sorted by world.
std::vector<uint8_t> stars(const std::vector<Row>& rows) {
  TableWriter t;
  long world = 0;
  std::set<long> seen;
  for (const Row& r : rows) {
    long w = num(r, "world", 1, 7);
    // Stages have one digit, so the key is unique for the pair: world 2, stage 3 gives 23.
    unique(seen, w * 10 + num(r, "stage", 1, 9), r);
    if (w < world) fail(r.at("@where") + ": worlds out of order");
    // Opens groups up to the row's world, so that group index plus one stays the world number. If
    // rows go from world 1 to world 3, world 2 becomes an empty group. Worlds after the last row
    // get no group.
    while (world < w) {
      t.group();
      ++world;
    }
    ST_STAR_INFO s{};
    s.nStage = static_cast<uint8_t>(num(r, "stage", 1, 9));
    const char* keys[6] = {"star1", "star2", "star3", "star4", "star5", "star6"};
    for (int k = 0; k < 6; ++k) s.nStarScore[k] = static_cast<int32_t>(num(r, keys[k], 0, INT32_MAX));
    s.nStageValue = static_cast<uint16_t>(num(r, "value", 0, 65535));
    t.add(s);
  }
  return t.bytes();
}

std::vector<uint8_t> texts(const std::vector<Row>& rows) {
  return oneGroup<ST_TEXT_DATA>(
      rows, [](const Row& r) { return num(r, "id", 0, 255); },
      [](const Row& r, ST_TEXT_DATA& d) {
        d.nId = static_cast<uint8_t>(num(r, "id", 0, 255));
        text(r, "text", d.szText, sizeof d.szText);
      });
}

// --- wave scripts ---

constexpr int kWorlds = 7;
constexpr int kStages = 9;
constexpr int kStageWaves = 3;     // a stage plays three waves
constexpr int kEndlessWaves = 63;  // the endless play keeps at most this many
// Script codes that are not rows of the enemy table: crate, empty crate, wave banner.
const long kSpecialTypes[] = {991, 994, 995};

// One row per spawn, in spawn order; `wave` numbers the groups from 1 and may only grow,
// so the file reads like the play. A wave without rows is an empty group. A stage
// script must hold all its waves; the endless script holds as many as it lists.
std::vector<uint8_t> waveScript(const std::vector<Row>& rows, int waves, bool allWaves, const std::set<long>& types,
                                const std::string& what) {
  // Groups are opened just as in stars, but by wave number, and num caps that number at `waves`.
  TableWriter t;
  int wave = 0;
  for (const Row& r : rows) {
    const long w = num(r, "wave", 1, waves);
    if (w < wave) fail(r.at("@where") + ": waves out of order");
    while (wave < w) {
      t.group();
      ++wave;
    }
    const long type = num(r, "type", 0, 65535);
    // A mistyped enemy number stops the build here instead of ending up in a script.
    if (!types.count(type))
      fail(r.at("@where") + ": type " + std::to_string(type) + " is neither an enemy id nor a script code");
    ST_WAVE_INFO rec{};
    rec.lane = static_cast<uint8_t>(num(r, "lane", 0, 255));
    rec.delay = static_cast<uint16_t>(num(r, "delay", 0, 65535));
    rec.type = static_cast<uint16_t>(type);
    t.add(rec);
  }
  // wave now holds the highest wave that had a row. Rows in waves 1 and 3 pass, with wave 2 empty;
  // rows in 1 and 2 alone fail, and so does a stage with no rows, where wave is still 0.
  if (allWaves && wave != waves) fail(what + ": needs " + std::to_string(waves) + " waves");
  return t.bytes();
}

std::set<long> scriptTypes(const std::vector<Row>& zombieRows) {
  std::set<long> types(std::begin(kSpecialTypes), std::end(kSpecialTypes));
  for (const Row& r : zombieRows) types.insert(num(r, "id", 0, 65535));
  return types;
}

// The name carries no folder, because main writes the same bytes below the output root and, if
// asked, into the seed folder.
struct Script {
  std::string file;
  std::vector<uint8_t> bytes;
};

// waves/world<w>.csv holds the nine stages of world w; waves/endless.csv the endless play.
std::vector<Script> waveScripts(const std::string& src) {
  // The enemy table is read from its source again, so the scripts are checked against the rows
  // themselves and not against the written zombie.dat.
  const std::set<long> types = scriptTypes(readCsv(src + "/zombies.csv"));
  std::vector<Script> out;
  for (int w = 1; w <= kWorlds; ++w) {
    const std::string path = src + "/waves/world" + std::to_string(w) + ".csv";
    // One bucket per stage, filled before any script is built. A stage missing from the file keeps
    // an empty bucket, which waveScript then rejects.
    std::vector<std::vector<Row>> stages(kStages);
    long last = 0;
    for (const Row& r : readCsv(path)) {
      const long s = num(r, "stage", 1, kStages);
      // The buckets would sort the rows anyway; this check keeps the source file itself in play
      // order.
      if (s < last) fail(r.at("@where") + ": stages out of order");
      last = s;
      stages[static_cast<size_t>(s - 1)].push_back(r);
    }
    for (int s = 1; s <= kStages; ++s) {
      const std::string name = "stage" + std::to_string(w) + "_" + std::to_string(s) + ".dat";
      out.push_back({name, waveScript(stages[static_cast<size_t>(s - 1)], kStageWaves, true, types,
                                      path + " stage " + std::to_string(s))});
    }
  }
  // Here 63 is just an upper limit: fewer waves, even none, are accepted.
  out.push_back(
      {"Unlimit.dat", waveScript(readCsv(src + "/waves/endless.csv"), kEndlessWaves, false, types, "endless")});
  return out;
}

// A main save: 132 bytes of fields, then for a linked account the id and nickname.
std::vector<uint8_t> sampleSave(bool linked) {
  std::vector<uint8_t> out(132, 0);
  // Overwrites four bytes in the machine's own byte order. `at` is a byte offset and may be at
  // most 128, the last whole field of the 132 bytes.
  auto put32 = [&](size_t at, int32_t v) { memcpy(&out[at], &v, 4); };
  put32(9 * 4, 10000);
  put32(10 * 4, 2000);
  put32(48, 23);
  put32(64, 1);
  put32(68, 1);
  if (!linked) return out;
  put32(128, 1);
  const char* id = "70412";
  const char* nick = "Kim";
  // Each string is one length byte followed by its characters without a terminator. The
  // five-character id takes 6 bytes and the three-character nickname 4, so the linked save is 142
  // bytes long.
  out.push_back(static_cast<uint8_t>(strlen(id)));
  out.insert(out.end(), id, id + strlen(id));
  out.push_back(static_cast<uint8_t>(strlen(nick)));
  out.insert(out.end(), nick, nick + strlen(nick));
  return out;
}

// Creates each parent in turn: "out/data" makes "out", then "out/data". Starting at 1 keeps a
// leading slash from yielding an empty path. A folder that exists already is no error, so repeated
// runs work.
void makeDirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) fail("cannot create " + part);
    }
  }
}

// Writes beside the target and renames at the end, so a failed write leaves the earlier file at
// `path` untouched. The folder must exist already.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) fail("cannot write " + tmp);
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose flushes buffered bytes and can fail itself, so its result counts. It stands first in
  // the condition so that the file is closed even after a short write.
  ok = fclose(f) == 0 && ok;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) fail("cannot write " + path);
}

// The CRC-32 that PNG uses, worked out bit by bit without a table. `from` lets the caller leave
// out the bytes before the checksummed part.
uint32_t crc32(const std::vector<uint8_t>& b, size_t from) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < b.size(); ++i) {
    c ^= b[i];
    // 0 - (c & 1) is all ones when the lowest bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// Highest byte first, as PNG demands, while TableWriter writes its numbers lowest byte first. The
// value 260 becomes 00 00 01 04.
void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// Appends length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, which is why start is taken after the length is written. `type` must have
// four characters.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uint32_t crc = crc32(out, start);
  put32(out, crc);
}

// A picture stand-in: a PNG that carries only its size (the engine reads no pixels).
std::vector<uint8_t> pictureStandIn(uint32_t w, uint32_t h) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  put32(header, w);
  put32(header, h);
  // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace at 0. With the two
  // sizes this makes the 13 bytes an IHDR chunk must have.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  chunk(out, "IHDR", header);
  // No IDAT chunk comes before the end, so the file serves readers of the header alone; a full PNG
  // decoder would reject it.
  chunk(out, "IEND", {});
  return out;
}

// pictures.csv: pictures whose size matters to play (buttons a player must reach).
void writePictures(const std::string& src, const std::string& root) {
  for (const Row& r : readCsv(src + "/pictures.csv")) {
    const std::string& name = r.at("picture");
    // Names are joined to the output root, so absolute paths and anything holding ".." are
    // refused. This also turns down a harmless name such as "a..b.png".
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos)
      fail(r.at("@where") + ": picture must be a relative path inside the assets");
    const auto w = static_cast<uint32_t>(num(r, "width", 1, 4096));
    const auto h = static_cast<uint32_t>(num(r, "height", 1, 4096));
    const size_t slash = name.rfind('/');
    // A name without a folder needs nothing made, since main has created the root by then.
    if (slash != std::string::npos) makeDirs(root + "/" + name.substr(0, slash));
    writeFile(root + "/" + name, pictureStandIn(w, h));
  }
}

}  // namespace

// Returns 2 for a wrong call, while bad input ends with 1 through fail. Sources are read as their
// turn comes, so an error in a later one leaves the earlier output in place.
int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: datagen <assets dir> <output root> [<seed dir>]\n");
    return 2;
  }
  std::string src = argv[1];
  std::string root = argv[2];
  struct Table {
    const char* source;
    const char* file;
    const char* seed;
    std::vector<uint8_t> (*build)(const std::vector<Row>&);
  } tables[] = {
      {"weapons.csv", "Weapon.dat", "core_weapon_table", weapons},
      {"zombies.csv", "zombie.dat", "core_zombie_table", zombies},
      {"items.csv", "Item.dat", "core_item_table", items},
      {"stagestars.csv", "StageStar.dat", "core_star_table", stars},
      {"texts.csv", "TextData.dat", "core_text_table", texts},
  };
  // This creates the output root as well, which writePictures relies on.
  makeDirs(root + "/data");
  for (const Table& t : tables) {
    std::vector<uint8_t> bytes = t.build(readCsv(src + "/" + t.source));
    writeFile(root + "/data/" + t.file, bytes);
    if (argc > 3) {
      // Each table gets a seed folder of its own, holding the same bytes as the real output.
      std::string dir = std::string(argv[3]) + "/" + t.seed;
      makeDirs(dir);
      writeFile(dir + "/" + t.file, bytes);
    }
  }
  writePictures(src, root);
  makeDirs(root + "/data/stage");
  // An empty string stands for no seed folder and is what the loop below tests.
  const std::string scriptSeeds = argc > 3 ? std::string(argv[3]) + "/battle_wave_script" : "";
  if (!scriptSeeds.empty()) makeDirs(scriptSeeds);
  // All scripts are built before the loop body first runs, so a bad row in any of them stops the
  // run before one script is written.
  for (const Script& sc : waveScripts(src)) {
    writeFile(root + "/data/stage/" + sc.file, sc.bytes);
    if (!scriptSeeds.empty()) writeFile(scriptSeeds + "/" + sc.file, sc.bytes);
  }
  if (argc > 3) {
    std::string dir = std::string(argv[3]) + "/core_save_file";
    makeDirs(dir);
    writeFile(dir + "/first_launch", sampleSave(false));
    writeFile(dir + "/linked", sampleSave(true));
  }
  return 0;
}
