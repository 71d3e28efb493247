// The PC's string operations (a run of planar writes, a latched copy run,
// a run of port writes, a rewrite loop over text memory) against the loops
// of single operations they stand for: the same memory, latches, DAC and
// clock afterwards, and the same memory and time at every retrace that
// falls inside the run, with the PC's own costs and a period machine's.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/machine_class.h"
#include "platform/pc_operations.h"

namespace unchained::platform {
namespace {

// What a retrace sees: its time and a digest of the four planes.
class Watcher final : public FrameSink {
 public:
  explicit Watcher(const SoftwarePc& machine) : machine_(machine) {}
  // Multiplying before each add makes the digest depend on the order of the bytes, so a byte in
  // the wrong place shows as well as a wrong byte. Overflow wraps, as unsigned arithmetic does.
  void on_display_frame(const DisplayFrame&, KeyboardLine&) override {
    std::uint64_t digest = 0;
    for (const auto& cell : machine_.vga().memory)
      for (const std::uint8_t byte : cell) digest = digest * 1099511628211u + byte;
    seen.push_back({machine_.now(), digest});
  }
  struct Seen {
    Tick time;
    std::uint64_t digest;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;

 private:
  const SoftwarePc& machine_;
};

// One machine doing the work: with or without a period machine's costs,
// a frame watcher, and a key byte arriving while the work goes on.
struct Machine {
  explicit Machine(bool period_costs) {
    if (period_costs) machine.set_work_costs(machine_class_info(MachineClass::i386sx_16).costs);
    machine.set_frame_sink(&watcher);
  }
  std::vector<std::uint8_t> planes() const {
    std::vector<std::uint8_t> bytes;
    for (const auto& cell : machine.vga().memory) bytes.insert(bytes.end(), cell.begin(), cell.end());
    return bytes;
  }
  // machine stays first: pc and watcher are built from it, and members are initialised in the
  // order they are declared.
  SoftwarePc machine;
  PcOperations pc{machine};
  Watcher watcher{machine};
};

// The bytes go straight into memory, past the registers and without moving the clock. The planes
// differ at each offset by steps of 71, so a byte taken from the wrong plane shows.
void fill_planes(Machine& m) {
  for (std::uint32_t o = 0; o < kPlaneBytes; ++o)
    for (unsigned p = 0; p < kPlanes; ++p) m.machine.vga().memory[o][p] = static_cast<std::uint8_t>(o * 13 + p * 71);
}

void unchained_mode(Machine& m) {
  m.pc.vga_set_mode(0x13);
  // Read first, so that clearing the chain 4 bit leaves the register's other bits as the mode set
  // made them.
  const std::uint8_t memory_mode = m.pc.vga_read_reg(VgaUnit::sequencer, kSeqMemoryMode);
  m.pc.vga_write_reg(VgaUnit::sequencer, kSeqMemoryMode, static_cast<std::uint8_t>(memory_mode & ~kSeqChain4));
}

struct RunCase {
  std::string name;
  std::function<void(Machine&)> setup;  // mode and registers
  std::uint16_t from;                   // copies: the source
  std::uint16_t to;
  std::uint16_t count;
};

class PlanarRunTest : public ::testing::TestWithParam<std::tuple<RunCase, bool>> {
 protected:
  // The first machine did the single operations and the second the run. The planes are compared
  // inside EXPECT_TRUE so that a mismatch doesn't print the whole contents of both; the watcher's
  // notes add what was in memory at each retrace on the way.
  void expect_same(Machine& loop, Machine& run) {
    EXPECT_EQ(run.machine.now(), loop.machine.now());
    EXPECT_EQ(run.machine.frames_displayed(), loop.machine.frames_displayed());
    EXPECT_EQ(run.machine.vga().latches, loop.machine.vga().latches);
    EXPECT_TRUE(run.planes() == loop.planes()) << "the planes differ";
    EXPECT_EQ(run.watcher.seen, loop.watcher.seen);
  }
};

const RunCase kRunCases[] = {
    {"one_plane_write_mode_0",
     [](Machine& m) {
       unchained_mode(m);
       m.pc.set_map_mask(0x04);
     },
     0, 10575, 50},
    {"two_planes_write_mode_0",
     [](Machine& m) {
       unchained_mode(m);
       m.pc.set_map_mask(0x05);
     },
     100, 20000, 3000},
    {"write_mode_1_all_planes",
     [](Machine& m) {
       unchained_mode(m);
       m.pc.vga_write_reg(VgaUnit::graphics, kGcMode, 0x41);
     },
     12480, 12400, 80},
    {"write_mode_1_over_what_it_wrote",
     [](Machine& m) {
       // The target is two bytes ahead of the source, so from the third byte on the copy reads
       // what it has just written: the two cells at 1000 and 1001 repeat through the target. A
       // copy made as if through a buffer would leave other bytes.
       unchained_mode(m);
       m.pc.vga_write_reg(VgaUnit::graphics, kGcMode, 0x41);
     },
     1000, 1002, 4000},
    {"write_mode_1_two_planes",
     [](Machine& m) {
       unchained_mode(m);
       m.pc.vga_write_reg(VgaUnit::graphics, kGcMode, 0x41);
       m.pc.set_map_mask(0x06);
     },
     30000, 100, 5000},
    {"bit_mask_through_the_latches",
     [](Machine& m) {
       unchained_mode(m);
       // Only bits 2 to 5 come from the written byte; the rest come from the latches, so a run has
       // to keep these as the loop would.
       m.pc.vga_write_reg(VgaUnit::graphics, kGcBitMask, 0x3C);
     },
     4000, 8000, 2000},
    {"chain_4", [](Machine& m) { m.pc.vga_set_mode(0x13); }, 0, 32000, 6000},
    {"wrapping_at_the_segment_end", [](Machine& m) { unchained_mode(m); }, 65000, 65400, 900},
    {"many_frames_long", [](Machine& m) { unchained_mode(m); }, 0, 30000, 60000},
};

TEST_P(PlanarRunTest, AWriteRunIsTheLoopOfPlanarWrites) {
  const auto& [c, period_costs] = GetParam();
  Machine loop(period_costs);
  Machine run(period_costs);
  std::vector<std::uint8_t> bytes(c.count);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 5);
  for (Machine* m : {&loop, &run}) {
    c.setup(*m);  // a mode set clears the planes
    fill_planes(*m);
    m->pc.planar_read(c.from);  // latches for write mode 1
    // Both machines get the key bytes at the same ticks, so the keyboard interrupts fall at the
    // same points of the work if the run keeps time as the loop does.
    m->machine.send_key_byte(0x1E);
    m->machine.advance_to(m->machine.now() + 1000);
    m->machine.send_key_byte(0x9E);
  }
  // The cast wraps the target within the 64 KB segment: with a target of 65400, byte 136 goes to
  // offset 0.
  for (std::size_t i = 0; i < bytes.size(); ++i) loop.pc.planar_write(static_cast<std::uint16_t>(c.to + i), bytes[i]);
  run.pc.planar_write_run(c.to, bytes);
  expect_same(loop, run);
}

TEST_P(PlanarRunTest, ACopyRunIsTheLoopOfPlanarReadsAndWrites) {
  const auto& [c, period_costs] = GetParam();
  Machine loop(period_costs);
  Machine run(period_costs);
  for (Machine* m : {&loop, &run}) {
    c.setup(*m);  // a mode set clears the planes
    fill_planes(*m);
    m->machine.send_key_byte(0x1E);
  }
  // Each read reloads the latches before its write, so reads and writes must alternate as here. In
  // write mode 1 the latches are what is written and the byte passed is ignored.
  for (std::uint16_t i = 0; i < c.count; ++i)
    loop.pc.planar_write(static_cast<std::uint16_t>(c.to + i),
                         loop.pc.planar_read(static_cast<std::uint16_t>(c.from + i)));
  run.pc.planar_copy_run(c.from, c.to, c.count);
  expect_same(loop, run);
}

// googletest allows only letters, digits and underscores in these names, and each must be unique;
// the suffix tells apart the two sets of costs that each case runs with.
std::string run_case_name(const ::testing::TestParamInfo<std::tuple<RunCase, bool>>& param) {
  return std::get<0>(param.param).name + (std::get<1>(param.param) ? "_386" : "_plain_costs");
}
INSTANTIATE_TEST_SUITE_P(Runs, PlanarRunTest, ::testing::Combine(::testing::ValuesIn(kRunCases), ::testing::Bool()),
                         run_case_name);

TEST(PlanarRunTest, ARunEndingAsARetraceBeginsFiresItWithItsLastByte) {
  const WorkCosts costs = machine_class_info(MachineClass::i386sx_16).costs;
  const Tick per_byte = costs.routine_step + costs.memory_write;
  for (const std::uint16_t count : std::array<std::uint16_t, 3>{1, 50, 3000}) {
    Machine loop(true);
    Machine run(true);
    const std::vector<std::uint8_t> bytes(count, 0x5A);
    for (Machine* m : {&loop, &run}) {
      unchained_mode(*m);
      // Sets the clock so far before retrace 1 that the last byte ends right on it: 50 bytes start
      // 50 * per_byte ticks earlier. Retraces 0 and 1 then make two frames, and a run that left
      // the second pending would show 1.
      m->machine.advance_to(retrace_start(1) - count * per_byte);
    }
    for (std::uint16_t i = 0; i < count; ++i) loop.pc.planar_write(i, bytes[i]);
    run.pc.planar_write_run(0, bytes);
    EXPECT_EQ(loop.machine.frames_displayed(), 2u);
    EXPECT_EQ(run.machine.frames_displayed(), 2u) << count;
    EXPECT_EQ(run.machine.now(), loop.machine.now());
    EXPECT_EQ(run.watcher.seen, loop.watcher.seen);
  }
}

TEST(PortRunTest, APaletteLoadRunIsTheLoopOfPortWrites) {
  struct Case {
    std::uint8_t first_entry;
    std::size_t bytes;
    bool raster;
  };
  // From entry 250, 18 bytes fill the entries up to 255 and the other 22 go on from entry 0. Two
  // bytes at entry 7 stop before its blue, and 3000 bytes go round the 768-byte palette more than
  // three times.
  for (const Case c :
       {Case{0, 768, false}, Case{250, 40, false}, Case{7, 2, false}, Case{0, 3000, false}, Case{250, 40, true}}) {
    Machine loop(false);
    Machine run(false);
    std::vector<std::uint8_t> bytes(c.bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    for (Machine* m : {&loop, &run}) {
      m->machine.set_raster(c.raster);
      m->pc.vga_set_mode(0x13);
      m->machine.advance_to(retrace_start(0) - 1000);  // a retrace during the longest load
      // Writing the index also starts again at the red component, so both machines begin on a
      // whole entry.
      m->machine.out(vga_port::kDacWriteIndex, c.first_entry);
    }
    for (const std::uint8_t byte : bytes) loop.machine.out(vga_port::kDacData, byte);
    run.machine.out_run(vga_port::kDacData, bytes);
    // Where the next write lands tells the write index and its component.
    loop.machine.out(vga_port::kDacData, 0x2A);
    run.machine.out(vga_port::kDacData, 0x2A);
    EXPECT_EQ(run.machine.vga().dac, loop.machine.vga().dac) << int{c.first_entry} << " " << c.bytes;
    EXPECT_EQ(run.machine.now(), loop.machine.now());
    EXPECT_EQ(run.watcher.seen, loop.watcher.seen);
  }
}

// A step of each byte toward a target, as the loader's morph makes.
std::uint8_t step_toward(std::uint16_t offset, std::uint8_t s) {
  const auto t = static_cast<std::uint8_t>(offset * 5);
  // The comparisons count as 0 or 1, so the byte moves by one toward the target or stays on it: at
  // offset 3 the target is 15, and 9 becomes 10. It can't pass 0 or 255, as the target lies
  // between them.
  return static_cast<std::uint8_t>(s + (s < t) - (s > t));
}
// The target depends on the offset alone, so the result is the same however a range is split into
// spans.
void step_all_toward(std::uint16_t offset, std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = step_toward(static_cast<std::uint16_t>(offset + i), bytes[i]);
}

TEST(TextRewriteTest, ARewriteRunIsTheLoopOfTextReadsAndWrites) {
  struct Case {
    const char* name;
    std::uint8_t map_mask;  // what the text mode's 03h becomes
    std::uint16_t offset;
    std::uint16_t count;
    bool period_costs;
    std::uint16_t stray = 0;  // if not 0, text memory starts at the targets but for every stray-th byte
    std::uint8_t interrupt_map_mask = 0;  // if not 0, what the keyboard routine sets the map mask to
  };
  for (const Case c : {Case{"a pass over a screen", 0x03, 0, 4000, false},
                       Case{"a pass over a screen, a period machine", 0x03, 0, 4000, true},
                       Case{"passes over many frames", 0x03, 0, 32768, false},
                       Case{"from an odd offset over the window's end", 0x03, 32001, 1500, false},
                       Case{"from an odd offset to an even one", 0x03, 7, 3000, false},
                       Case{"a few bytes apart to change", 0x03, 3, 9000, false, 37},
                       Case{"nothing to change", 0x03, 0, 4000, false, 0xFFFF},
                       Case{"a write reaching the font plane too", 0x07, 0, 4000, false},
                       Case{"a write reaching one plane of the pair", 0x01, 0, 4000, false},
                       Case{"the font plane opened by an interrupt", 0x03, 0, 4000, false, 0, 0x07},
                       Case{"the font plane closed by an interrupt", 0x07, 0, 4000, false, 0, 0x03}}) {
    SCOPED_TRACE(c.name);
    Machine loop(c.period_costs);
    Machine run(c.period_costs);
    for (Machine* m : {&loop, &run}) {
      m->pc.vga_set_mode(0x03);
      m->pc.set_map_mask(c.map_mask);
      for (std::uint16_t o = 0; o < 0x8000; ++o) {
        // Even offsets are characters in plane 0 and odd ones attributes in plane 1. A stray byte
        // starts at offset * 3, the others at their target, offset * 5. With a stray of FFFFh only
        // offset 0 qualifies, where both are 0, so nothing changes.
        const bool stray = c.stray == 0 || o % c.stray == 0;
        m->machine.vga().memory[o & ~1u][o & 1] = static_cast<std::uint8_t>(stray ? o * 3 : o * 5);
      }
      if (c.interrupt_map_mask) {
        SoftwarePc& machine = m->machine;
        // The handler takes the key byte, changes the map mask while a pass is under way and ends
        // with the EOI, without which the interrupt controller would hold back the interrupt of
        // the second byte.
        m->pc.set_interrupt_vector(kKeyboardVector, m->pc.place_code([&machine, &c] {
          machine.in(port::kKeyboardData);
          machine.out(vga_port::kSequencerIndex, kSeqMapMask);
          machine.out(vga_port::kSequencerData, c.interrupt_map_mask);
          machine.out(port::kPicCommand, InterruptController::kNonSpecificEoi);
        }));
      }
      // The second byte arrives a millisecond into the first pass.
      m->machine.send_key_byte(0x1E);
      m->machine.send_key_byte(0x9E);
    }
    for (int pass = 0; pass < 3; ++pass) {
      for (std::uint16_t i = 0; i < c.count; ++i) {
        const auto offset = static_cast<std::uint16_t>(c.offset + i);
        const std::uint8_t s = loop.pc.text_memory_read(offset);
        const std::uint8_t value = step_toward(offset, s);
        // An unchanged byte costs a read but no write, so the time of the run has to follow the
        // number of changes.
        if (value != s) loop.pc.text_memory_write(offset, value);
      }
      run.pc.text_memory_rewrite(c.offset, c.count, step_all_toward);
    }
    EXPECT_EQ(run.machine.now(), loop.machine.now());
    EXPECT_EQ(run.machine.vga().latches, loop.machine.vga().latches);
    EXPECT_TRUE(run.planes() == loop.planes()) << "the planes differ";
    EXPECT_EQ(run.watcher.seen, loop.watcher.seen);
    // With no retrace seen, the comparison of two empty lists would prove nothing.
    EXPECT_GT(run.watcher.seen.size(), 0u);
  }
}

// The window's bytes a run at a time against one read and write back each:
// runs from even and odd addresses, of every length around a block of
// pairs, with changes in some blocks and not in others.
TEST(TextRunTest, ARunIsTheReadsAndWriteBacksOfItsBytes) {
  struct Case {
    std::uint32_t from;
    std::size_t count;
    std::size_t change_every;  // 0: nothing changes
  };
  std::vector<Case> cases;
  for (const std::uint32_t from : {0u, 1u, 30u, 31u, 32768u - 40u})
    for (std::size_t count = 1; count <= 40; ++count)
      for (const std::size_t change_every : {0u, 1u, 5u, 23u}) cases.push_back({from, count, change_every});
  // Ends exactly at the end of the 32768-byte window, as the 40 bytes from 32768 - 40 do among the
  // short runs.
  cases.push_back({2, 32766, 97});
  const auto filled = std::make_unique<VgaAdapter::Planes>();
  for (std::uint32_t o = 0; o < kPlaneBytes; ++o)
    for (unsigned p = 0; p < kPlanes; ++p) (*filled)[o][p] = static_cast<std::uint8_t>(o * 13 + p * 71);
  auto bulk_planes = std::make_unique<VgaAdapter::Planes>();
  auto single_planes = std::make_unique<VgaAdapter::Planes>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << ", " << c.count << " bytes, a change every "
                                    << c.change_every);
    for (const unsigned read_plane : {0u, 2u}) {
      *bulk_planes = *filled;
      *single_planes = *filled;
      const std::array<std::uint32_t, 2> write_mask{VgaAdapter::plane_bytes(read_plane),
                                                    VgaAdapter::plane_bytes(read_plane | 1)};
      const VgaAdapter::PlainText bulk{bulk_planes.get(), read_plane, write_mask};
      const VgaAdapter::PlainText single{single_planes.get(), read_plane, write_mask};
      std::vector<std::uint8_t> read(c.count);
      bulk.read_run(c.from, read);
      // read stays as it was, because the write back finds the changes by comparing the two.
      std::vector<std::uint8_t> bytes = read;
      std::size_t changes = 0;
      for (std::size_t i = 0; i < c.count; ++i) {
        const auto a = static_cast<std::uint32_t>(c.from + i);
        ASSERT_EQ(read[i], single.read(a)) << i;
        if (c.change_every == 0 || i % c.change_every != 0) continue;
        // A complement differs from any byte, so each one counts as a change.
        bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
        single.write_back(a, bytes[i]);
        ++changes;
      }
      EXPECT_EQ(bulk.write_back_changes(c.from, read, bytes), changes);
      // The planes are compared whole, so a write beyond the run or in the wrong plane shows too.
      ASSERT_TRUE(*bulk_planes == *single_planes) << "read plane " << read_plane;
    }
  }
}

}  // namespace
}  // namespace unchained::platform
