// needle_bench: how fast the engine's NeedleSet scans data in memory, one needle against several.
//
//   needle_bench [--mib N] [--runs N] [--only CASE,...] [--list]
//
// Makes a text-like haystack and one of random bytes, N MiB each (default 256), and the
// adversarial ones (64 MiB of near misses each), and runs each case's set over its haystack in
// chunks of 256 KiB, each chunk behind the last (longest needle - 1) bytes of the one before, as
// a scan reads a file. Prints each case's median and spread over the runs (default 5), the
// median by the time it was on a processor, and, for a set of several needles, its cost against
// the one-needle cases on the same data. The needles occur nowhere in the data, so every chunk
// is scanned whole.
//
// Timings on a busy machine wander; instruction counts do not. One case under callgrind,
// counting only the scans (not the making of the data):
//   valgrind --tool=callgrind --toggle-collect='*ScanChunks*' needle_bench --mib 32 --runs 1 --only text-five
#include <time.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bytes/needle_set.h"
#include "text/text_encoding.h"

namespace {

using vantrel::ByteString;
using vantrel::Encoding;
using vantrel::NeedleSet;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kChunk = 256 * 1024;

// Text-like bytes: log lines, code and prose, a few UTF-8 Chinese words among them, cut from an
// 8 MiB pool made once and repeated (as bench/make_corpus.py makes its text).
std::string TextLike(std::size_t size, std::mt19937_64& random) {
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const std::string consonants = "bcdfghjklmnpqrstvwxyz";
  const std::string vowels = "aeiou";
  std::vector<std::string> words;
  for (int i = 0; i < 3000; ++i) {
    std::string word;
    for (std::size_t k = 1 + pick(4); k > 0; --k) word += {consonants[pick(consonants.size())], vowels[pick(5)]};
    words.push_back(word);
  }
  for (int i = 0; i < 600; ++i) {
    std::string word = words[static_cast<std::size_t>(i)];
    word[0] = static_cast<char>(word[0] - 'a' + 'A');
    words.push_back(word);
  }
  for (int i = 0; i < 300; ++i) words.push_back(words[pick(3000)] + "_" + words[pick(3000)]);
  for (const char* chinese : {"数据", "文件", "查找", "结果", "错误", "线程", "目录", "内容"}) words.push_back(chinese);
  const char* levels[] = {"INFO", "WARN", "DEBUG", "ERROR", "TRACE"};
  const char* types[] = {"int", "auto", "char*", "size_t", "var", "let"};
  const auto some_words = [&](std::size_t low, std::size_t high) {
    std::string text;
    for (std::size_t k = low + pick(high - low + 1); k > 0; --k)
      text += (text.empty() ? "" : " ") + words[pick(words.size())];
    return text;
  };
  std::string pool;
  const std::size_t pool_size = std::min(size, 8 * kMiB);
  char line[1024];
  while (pool.size() < pool_size) {
    const std::size_t r = pick(100);
    if (r < 15) {
      std::snprintf(line, sizeof line, "    %s %s = %s(%s, %zu);\n", types[pick(6)], words[pick(words.size())].c_str(),
                    words[pick(words.size())].c_str(), words[pick(words.size())].c_str(), pick(4097));
    } else if (r < 60) {
      std::snprintf(line, sizeof line, "2024-%02zu-%02zu %02zu:%02zu:%02zu.%03zu %s [%s-%zu] %s id=%08zx n=%zu\n",
                    1 + pick(12), 1 + pick(28), pick(24), pick(60), pick(60), pick(1000), levels[pick(5)],
                    words[pick(words.size())].c_str(), pick(32), some_words(3, 12).c_str(), pick(1ull << 32),
                    pick(100000));
    } else {
      std::string prose = some_words(4, 20);
      prose[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(prose[0])));
      std::snprintf(line, sizeof line, "%s%c\n", prose.c_str(), ".,;?:."[pick(6)]);
    }
    pool += line;
  }
  pool.resize(pool_size);
  std::string data;
  data.reserve(size);
  while (data.size() < size) data.append(pool, 0, std::min(pool.size(), size - data.size()));
  return data;
}

std::string RandomBytes(std::size_t size, std::mt19937_64& random) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; i += 8) {
    const uint64_t word = random();
    std::memcpy(data.data() + i, &word, std::min<std::size_t>(8, size - i));
  }
  return data;
}

// Breaks every occurrence of the needles, changing a byte of each until none is left.
void Scrub(std::string& data, const std::vector<ByteString>& needles) {
  for (bool changed = true; changed;) {
    changed = false;
    for (const ByteString& needle : needles) {
      for (std::size_t at = data.find(needle); at != std::string::npos; at = data.find(needle, at)) {
        data[at] = static_cast<char>(data[at] + 1);
        changed = true;
      }
    }
  }
}

ByteString InForm(Encoding encoding) { return *vantrel::TextInEncoding("中文", encoding); }

struct Case {
  std::string name;
  const std::string* data;
  std::vector<ByteString> needles;
  std::string baseline;  // the cases this one is compared with: a prefix of their names
};

// Every chunk as a scan reads it; the number of chunks where a needle was found, so that the
// work cannot be left out.
__attribute__((noinline)) std::size_t ScanChunks(const NeedleSet& set, std::string_view data) {
  const std::size_t tail = set.LongestNeedle() - 1;
  std::size_t found = 0;
  for (std::size_t at = 0; at < data.size(); at += kChunk) {
    const std::size_t before = std::min(tail, at);
    const std::size_t end = std::min(data.size(), at + kChunk);
    found += set.FoundIn(data.substr(at - before, end - at + before)) ? 1 : 0;
  }
  return found;
}

// MiB/s by the wall clock, and by the time the thread was on a processor: on a busy machine
// the second leaves out the time others had it.
struct Timing {
  double median;
  double low;
  double high;
  double on_cpu;  // the median
};

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Timing Measure(const Case& c, int runs) {
  const NeedleSet set(c.needles);
  const double mib = static_cast<double>(c.data->size()) / kMiB;
  std::vector<double> speeds;
  std::vector<double> on_cpu;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = CpuSeconds();
    const std::size_t found = ScanChunks(set, *c.data);
    const double cpu_seconds = CpuSeconds() - cpu_start;
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (found != 0) std::fprintf(stderr, "needle_bench: %s: a needle was found in %zu chunks\n", c.name.c_str(), found);
    speeds.push_back(mib / seconds.count());
    on_cpu.push_back(mib / cpu_seconds);
  }
  std::sort(speeds.begin(), speeds.end());
  std::sort(on_cpu.begin(), on_cpu.end());
  return {speeds[speeds.size() / 2], speeds.front(), speeds.back(), on_cpu[on_cpu.size() / 2]};
}

std::string Repeat(std::string_view unit, std::size_t times) {
  std::string out;
  out.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

int Usage() {
  std::fprintf(stderr, "usage: needle_bench [--mib N] [--runs N] [--only CASE,...] [--list]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t mib = 256;
  int runs = 5;
  std::string only;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--list") {
      list = true;
    } else if (i + 1 < argc && argument == "--mib") {
      mib = std::strtoul(argv[++i], nullptr, 10);
    } else if (i + 1 < argc && argument == "--runs") {
      runs = std::atoi(argv[++i]);
    } else if (i + 1 < argc && argument == "--only") {
      only = "," + std::string(argv[++i]) + ",";
    } else {
      return Usage();
    }
  }
  if (mib == 0 || runs <= 0) return Usage();

  const ByteString ascii = "vantrel_Qz79";
  const std::vector<std::pair<std::string, ByteString>> singles = {{"gbk", InForm(Encoding::kGbk)},
                                                                   {"utf-8", InForm(Encoding::kUtf8)},
                                                                   {"utf-16le", InForm(Encoding::kUtf16Le)},
                                                                   {"utf-16be", InForm(Encoding::kUtf16Be)},
                                                                   {"ascii", ascii}};
  std::vector<ByteString> five;
  for (const auto& [name, needle] : singles) five.push_back(needle);

  // Only the haystacks some chosen case needs are made.
  const auto wanted = [&](const std::string& name) {
    return only.empty() || only.find("," + name + ",") != std::string::npos;
  };
  const auto wanted_prefix = [&](const std::string& prefix) {
    return only.empty() || only.find("," + prefix) != std::string::npos;
  };
  std::mt19937_64 random(20240611);
  std::vector<std::string> haystacks;
  haystacks.reserve(16);
  std::vector<Case> cases;
  for (const char* kind : {"text", "random"}) {
    if (!list && !wanted_prefix(std::string(kind) + "-")) continue;
    haystacks.push_back(list                          ? std::string()
                        : kind == std::string("text") ? TextLike(mib * kMiB, random)
                                                      : RandomBytes(mib * kMiB, random));
    Scrub(haystacks.back(), five);
    for (const auto& [name, needle] : singles)
      cases.push_back({std::string(kind) + "-" + name, &haystacks.back(), {needle}, ""});
    cases.push_back({std::string(kind) + "-five", &haystacks.back(), five, std::string(kind) + "-"});
  }
  // Near misses, as bench/make_corpus.py makes them: zero runs one byte short of the needle, or
  // abab... without its c. The sets add needles that fail late on the same data.
  for (const std::size_t length : {std::size_t{250}, std::size_t{4000}, std::size_t{30000}}) {
    const std::string zeros = "zeros-" + std::to_string(length);
    if (list || wanted_prefix(zeros)) {
      haystacks.push_back(list ? std::string()
                               : Repeat(std::string(length - 1, '\0') + '\1', 64 * kMiB / length).substr(0, 64 * kMiB));
      const ByteString run(length, '\0');
      cases.push_back({zeros + "-one", &haystacks.back(), {run}, ""});
      cases.push_back({zeros + "-five",
                       &haystacks.back(),
                       {run, std::string(length / 2, '\0') + '\2', std::string(length - 1, '\0') + '\3', "\1\1",
                        '\3' + std::string(length / 3, '\0')},
                       zeros + "-one"});
    }
    const std::string ab = "ab-" + std::to_string(length);
    if (list || wanted_prefix(ab)) {
      haystacks.push_back(list ? std::string() : Repeat("ab", 32 * kMiB));
      const ByteString needle = Repeat("ab", length) + "c";
      cases.push_back({ab + "-one", &haystacks.back(), {needle}, ""});
      cases.push_back({ab + "-five",
                       &haystacks.back(),
                       {needle, Repeat("ba", length) + "c", Repeat("ab", length / 2) + "ac", Repeat("ab", length) + "b",
                        "b" + Repeat("ab", length / 3) + "d"},
                       ab + "-one"});
    }
  }
  if (list) {
    for (const Case& c : cases) std::printf("%s\n", c.name.c_str());
    return 0;
  }

  std::printf("%-18s %7s %8s %8s %8s %8s  %s\n", "case", "needles", "MiB/s", "min", "max", "on CPU",
              "cost against one needle (wall / on CPU)");
  std::vector<std::pair<std::string, Timing>> measured;
  for (const Case& c : cases) {
    if (!wanted(c.name)) continue;
    const Timing timing = Measure(c, runs);
    measured.push_back({c.name, timing});
    std::string against;
    if (!c.baseline.empty()) {
      for (const auto& [name, one] : measured) {
        if (name != c.name && name.starts_with(c.baseline) && !name.ends_with("-five")) {
          char part[64];
          std::snprintf(part, sizeof part, "%s%s %.2fx / %.2fx", against.empty() ? "" : ", ",
                        name.c_str() + c.baseline.size(), one.median / timing.median, one.on_cpu / timing.on_cpu);
          against += part;
        }
      }
    }
    std::printf("%-18s %7zu %8.0f %8.0f %8.0f %8.0f  %s\n", c.name.c_str(), c.needles.size(), timing.median, timing.low,
                timing.high, timing.on_cpu, against.c_str());
    std::fflush(stdout);
  }
  return 0;
}
