/*
 * Checks the zlib wrappers from both sides: the one-shot buffer functions ZCompress and
 * ZDecompress, and the stream classes that compress into, or inflate from, another stream. Sample
 * builds deterministic input whose first half repeats a short phrase and whose second half is
 * random bytes. The tests compress that input at each level, in odd chunk sizes and through seeks,
 * and expect the original back. They also cover truncated, damaged and oversized input, and a
 * destination that refuses writes, each raising the matching exception type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "host/rtl/SysUtils.h"
#include "host/rtl/ZLib.h"

using namespace vcl;

namespace {

// Half text-like (compressible), half random, so both code paths of deflate are exercised.
std::vector<Byte> Sample(size_t size, unsigned seed = 7) {
  // The fixed seed makes the random half identical between runs and between calls with the same
  // size.
  std::mt19937 rng(seed);
  std::vector<Byte> v(size);
  for (size_t i = 0; i < size; ++i)
    v[i] = i < size / 2 ? static_cast<Byte>("the quick brown fox "[i % 20]) : static_cast<Byte>(rng());
  return v;
}

// Copies from the start of the memory through Size(), whatever the stream's current position.
std::vector<Byte> Bytes(TMemoryStream& s) {
  return std::vector<Byte>(s.Memory(), s.Memory() + s.Size());
}

// Only EZDecompressionError is turned into its message; any other exception leaves the helper, and
// success answers "no error".
std::string DecompressError(const std::vector<Byte>& data) {
  try {
    ZDecompress(data.data(), data.size());
  } catch (const EZDecompressionError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(ZLib, BufferRoundTripsAtEveryLevel) {
  // The sizes run from empty input, which must still make a stream that decodes to nothing, up to
  // several hundred kilobytes.
  for (size_t size : {size_t(0), size_t(1), size_t(1000), size_t(300000)}) {
    const auto data = Sample(size);
    for (auto level : {zcNone, zcFastest, zcDefault, zcMax}) {
      const auto packed = ZCompress(data.data(), data.size(), level);
      EXPECT_EQ(ZDecompress(packed.data(), packed.size()), data) << size << " " << level;
      // A wrong size hint, small or large, changes nothing.
      EXPECT_EQ(ZDecompress(packed.data(), packed.size(), 1), data);
      // The hint is bigger than the output in every case, 10 bytes even for empty input.
      EXPECT_EQ(ZDecompress(packed.data(), packed.size(), size * 3 + 10), data);
    }
  }
  const auto text = Sample(20000);
  // Sample(20000) puts the repeating phrase in its first 10000 bytes, so maximum compression
  // shrinks them far below 200 bytes, while zcNone stores them with framing and so grows past the
  // input.
  EXPECT_LT(ZCompress(text.data(), 10000, zcMax).size(), 200u);
  EXPECT_GT(ZCompress(text.data(), 10000, zcNone).size(), 10000u);
}

TEST(ZLib, StreamsRoundTripInOddChunks) {
  // An odd total keeps the last write chunk from lining up with any round size.
  const auto data = Sample(200003);
  TMemoryStream packed;
  packed.WriteBuffer("HDR", 3);  // compressed data need not start the stream
  {
    TZCompressionStream z(&packed, zcDefault);
    // Chunk sizes follow step * 7 % 65599 + 1: 1, 8, 57, 400, 2801, 19608, 6059, ..., so writes
    // range from one byte to nearly 64 KiB.
    size_t done = 0, step = 1;
    while (done < data.size()) {
      const size_t n = std::min(step, data.size() - done);
      z.WriteBuffer(data.data() + done, static_cast<Int64>(n));
      done += n;
      step = step * 7 % 65599 + 1;
    }
    // Position counts uncompressed bytes accepted, not compressed bytes written to the
    // destination.
    EXPECT_EQ(z.Position(), static_cast<Int64>(data.size()));
    // The compression stream is write-only and cannot move back, so seeking and reading both
    // raise.
    EXPECT_THROW(z.Seek(0, soBeginning), EZCompressionError);
    char c;
    EXPECT_THROW(z.Read(&c, 1), EZCompressionError);
    // No explicit Finish(): the destructor ends the stream.
  }
  // The destructor has finished the compressed data, so it now sits between the 3-byte header and
  // this tail.
  packed.WriteBuffer("TAIL", 4);

  for (Int64 step : {Int64(1), Int64(13), Int64(4096), Int64(65537)}) {
    // Skips "HDR" so each read starts exactly at the compressed data.
    packed.SetPosition(3);
    TZDecompressionStream z(&packed);
    // Ten spare bytes let an overlong decode show up in the size assertion instead of writing past
    // the buffer.
    std::vector<Byte> out(data.size() + 10);
    Int64 got = 0;
    for (;;) {
      // A read of 0 bytes marks the end of the compressed data.
      const Int64 n = z.Read(out.data() + got, std::min<Int64>(step, out.size() - got));
      if (n == 0) break;
      got += n;
    }
    ASSERT_EQ(got, static_cast<Int64>(data.size())) << step;
    out.resize(got);
    EXPECT_EQ(out, data) << step;
    // The source is left just after the compressed data.
    char tail[5] = {};
    packed.ReadBuffer(tail, 4);
    EXPECT_STREQ(tail, "TAIL");
  }

  // Whole-stream copy with unknown size.
  packed.SetPosition(3);
  TZDecompressionStream z(&packed);
  TMemoryStream out;
  // The uncompressed size is unknown without inflating everything, so Size raises.
  EXPECT_THROW(z.Size(), EZDecompressionError);
  // A count of 0 copies until the source reports its end and answers the number of bytes copied.
  EXPECT_EQ(out.CopyFrom(&z, 0), static_cast<Int64>(data.size()));
  EXPECT_EQ(Bytes(out), data);
}

TEST(ZLib, DecompressionSeeksForwardAndRestarts) {
  const auto data = Sample(50000);
  const auto packed = ZCompress(data.data(), data.size());
  TCustomMemoryStream src(packed.data(), static_cast<Int64>(packed.size()));
  TZDecompressionStream z(&src);
  Byte b;
  // A forward seek inflates and discards output up to the target.
  EXPECT_EQ(z.Seek(30000, soBeginning), 30000);
  z.ReadBuffer(&b, 1);
  EXPECT_EQ(b, data[30000]);
  // After reading byte 30000 the position is 30001, and 30001 - 20001 = 10000; going backwards
  // inflates again from the start.
  EXPECT_EQ(z.Seek(-20001, soCurrent), 10000);  // backwards: starts over
  z.ReadBuffer(&b, 1);
  EXPECT_EQ(b, data[10000]);
  EXPECT_EQ(z.Seek(0, soBeginning), 0);
  z.ReadBuffer(&b, 1);
  EXPECT_EQ(b, data[0]);
  // The end is unknown, positions below zero are refused, and 50001 is beyond the 50000-byte
  // output.
  EXPECT_THROW(z.Seek(0, soEnd), EZDecompressionError);
  EXPECT_THROW(z.Seek(-5, soBeginning), EZDecompressionError);
  EXPECT_THROW(z.Seek(50001, soBeginning), EZDecompressionError);
  EXPECT_THROW(z.WriteBuffer(&b, 1), EZDecompressionError);
  // Byte 49999 is the last one, so the next Read answers 0.
  z.SetPosition(49999);
  z.ReadBuffer(&b, 1);
  EXPECT_EQ(b, data[49999]);
  EXPECT_EQ(z.Read(&b, 1), 0);
}

TEST(ZLib, CorruptAndTruncatedDataRaise) {
  const auto data = Sample(3000);
  const auto packed = ZCompress(data.data(), data.size());

  // Every proper prefix is truncated data, for the buffer function and the stream alike.
  for (size_t len = 0; len < packed.size(); ++len) {
    std::vector<Byte> cut(packed.begin(), packed.begin() + len);
    EXPECT_THROW(ZDecompress(cut.data(), cut.size()), EZDecompressionError) << len;
    TCustomMemoryStream src(cut.data(), static_cast<Int64>(cut.size()));
    TZDecompressionStream z(&src);
    TMemoryStream out;
    EXPECT_THROW(out.CopyFrom(&z, 0), EZDecompressionError) << len;
  }
  // Empty input is reported as ending too early, not as invalid.
  EXPECT_NE(DecompressError({}).find("ends unexpectedly"), std::string::npos);

  auto bad = packed;
  bad[0] = 0x12;  // not a zlib header
  EXPECT_NE(DecompressError(bad).find("Invalid compressed data"), std::string::npos)
      << DecompressError(bad);
  bad = packed;
  bad[bad.size() - 1] ^= 0xFF;  // checksum
  EXPECT_NE(DecompressError(bad).find("Invalid compressed data"), std::string::npos);

  // Damage anywhere is caught (by the decoder or the checksum), never crashes or hangs.
  std::mt19937 rng(3);
  for (int i = 0; i < 200; ++i) {
    bad = packed;
    // The offset starts at 2, past the two-byte zlib header, and XOR with 1 to 255 always changes
    // the byte.
    bad[2 + rng() % (bad.size() - 2)] ^= static_cast<Byte>(1 + rng() % 255);
    EXPECT_THROW(ZDecompress(bad.data(), bad.size()), EZDecompressionError) << i;
  }

  // Bytes after the end of the data are ignored.
  bad = packed;
  bad.push_back(0xAB);
  EXPECT_EQ(ZDecompress(bad.data(), bad.size()), data);
}

TEST(ZLib, OutputLimitStopsDecompressionBombs) {
  // 4 MiB of zeros packs into fewer than 10000 bytes, a high inflation ratio.
  const std::vector<Byte> zeros(4 << 20, 0);
  const auto packed = ZCompress(zeros.data(), zeros.size(), zcMax);
  ASSERT_LT(packed.size(), 10000u);

  std::string msg;
  try {
    // Hint 0 and a limit of 1 << 20, which is the 1048576 in the expected message.
    ZDecompress(packed.data(), packed.size(), 0, 1 << 20);
  } catch (const EZDecompressionError& e) {
    msg = e.what();
  }
  EXPECT_NE(msg.find("exceeds the limit of 1048576 bytes"), std::string::npos) << msg;
  // An exact fit is not an overflow.
  EXPECT_EQ(ZDecompress(packed.data(), packed.size(), 0, zeros.size()).size(), zeros.size());

  TCustomMemoryStream src(packed.data(), static_cast<Int64>(packed.size()));
  // The stream constructor takes the same limit as its second argument.
  TZDecompressionStream z(&src, 1 << 20);
  TMemoryStream out;
  EXPECT_THROW(out.CopyFrom(&z, 0), EZDecompressionError);
  // Output may fill up to the limit before the error, but never beyond it.
  EXPECT_LE(out.Size(), 1 << 20);
}

TEST(ZLib, TheDefaultCapHoldsAtItsSizeAndRefusesOneBytePast) {
  // Streams of zeros inflating to exactly the cap and to one byte more, read in 1 MiB pieces.
  const std::vector<Byte> zeros(1 << 20, 0);
  // Writes the zeros 1 MiB at a time, so no buffer as large as the total is needed.
  auto packed = [&](size_t size) {
    TMemoryStream dest;
    TZCompressionStream z(&dest, zcFastest);
    for (size_t left = size; left > 0;) {
      const size_t n = std::min(left, zeros.size());
      z.WriteBuffer(zeros.data(), static_cast<Int64>(n));
      left -= n;
    }
    // Finish completes the compressed data before dest's bytes are copied out.
    z.Finish();
    return std::vector<Byte>(static_cast<const Byte*>(dest.Memory()),
                             static_cast<const Byte*>(dest.Memory()) + dest.Size());
  };
  // Inflates and counts without keeping the output; no limit is passed, so the default cap
  // applies.
  auto inflated = [&](const std::vector<Byte>& data) {
    TCustomMemoryStream src(data.data(), static_cast<Int64>(data.size()));
    TZDecompressionStream z(&src);
    std::vector<Byte> piece(1 << 20);
    UInt64 total = 0;
    while (Int64 n = z.Read(piece.data(), static_cast<Int64>(piece.size()))) total += static_cast<UInt64>(n);
    return total;
  };
  // Exactly MaxInflatedSize is accepted; one byte more raises.
  EXPECT_EQ(inflated(packed(MaxInflatedSize)), MaxInflatedSize);
  EXPECT_THROW(inflated(packed(MaxInflatedSize + 1)), EZDecompressionError);
}

TEST(ZLib, CompressionStreamReportsDestinationFailures) {
  // A read-only destination refuses the compressed bytes.
  static const Byte kNothing[1] = {};
  // A zero-length read-only memory stream has no room and refuses any write.
  TCustomMemoryStream readOnly(kNothing, 0);
  TZCompressionStream z(&readOnly);
  // Buffering may delay the failed write until Finish, so the block accepts the error from either
  // call.
  EXPECT_THROW(
      {
        z.WriteBuffer("abc", 3);
        z.Finish();
      },
      EWriteError);

  TMemoryStream dest;
  TZCompressionStream ok(&dest, zcFastest);
  ok.WriteBuffer("abcabcabc", 9);
  ok.Finish();
  // CompressedSize equals the bytes that reached the destination.
  EXPECT_EQ(ok.CompressedSize(), dest.Size());
  // After Finish the stream accepts no more data.
  EXPECT_THROW(ok.WriteBuffer("x", 1), EZCompressionError);
  const auto back = ZDecompress(dest.Memory(), static_cast<size_t>(dest.Size()));
  EXPECT_EQ(std::string(back.begin(), back.end()), "abcabcabc");
}
