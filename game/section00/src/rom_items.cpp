// Compressed cartridge items: LZSS with a 1 KiB window, read from the cartridge through a 1 KiB
// staging buffer refilled in 1024-byte chunks, so only the decoded item ever occupies the heap.
#include "game/section00/rom_items.h"

#include "game/section00/rom_dma.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/guest_record.h"
#include "runtime/overlays.h"

#include <array>
#include <cstring>
#include <span>

using namespace game::section00;
using namespace game::section00::rom_item;

namespace {

constexpr std::uint32_t kRefillChunk = 1023;  // served as 1024 by the flagged copy
constexpr std::uint32_t kEndOfStream = 0xFFFFFFFF;
constexpr std::uint32_t kWindowMask = kBufferSize - 1;
constexpr std::uint32_t kMatchMinimum = 3;
constexpr std::int32_t kDecodedPastItem = -1;

// The decoder's stream state, in its stack frame, handed to the reader by address.
struct StreamState : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 24;
    GuestField<std::uint32_t> remaining{this, 0x00};
    GuestField<std::uint16_t> bytes_left{this, 0x04};
    GuestField<std::uint32_t> next_rom{this, 0x08};
    GuestField<std::uint32_t> read_pointer{this, 0x0C};
    GuestField<std::uint32_t> staging{this, 0x10};
    GuestField<std::uint32_t> output{this, 0x14};
};

// Where the reader's five words lie in guest RAM: the decoder's frame, or wherever a caller of
// the byte reader keeps them.
struct ReaderWords {
    std::uint32_t remaining;
    std::uint32_t bytes_left;
    std::uint32_t next_rom;
    std::uint32_t read_pointer;
    std::uint32_t staging;
};

// The byte reader's state held in host locals between refills: reading a byte is then a few host
// operations instead of a guest call with five words loaded and stored. The words go back to
// guest RAM before each refill's transfer and when reading ends, so guest RAM holds what the
// game's reader would have left at every guest call it makes.
class StagedReader {
public:
    StagedReader(std::uint8_t* rdram, guest_context* ctx, const ReaderWords& words)
        : rdram_(rdram),
          ctx_(ctx),
          mem_(rdram),
          words_(words),
          remaining_(mem_.u32(words.remaining)),
          bytes_left_(mem_.u16(words.bytes_left)),
          next_rom_(mem_.u32(words.next_rom)),
          read_pointer_(mem_.u32(words.read_pointer)),
          staging_(mem_.u32(words.staging)) {
        stage();
    }

    // Whether the next byte lies in the staging buffer with no refill or end before it: it is
    // then taken by take() without any of the counting, which is caught up with at sync().
    bool staged() const { return read_pointer_ != staged_end_; }
    std::uint32_t take() { return mem_.u8(read_pointer_++); }
    // The next stored byte, or kEndOfStream.
    std::uint32_t read() {
        sync();
        if (remaining_ == 0) {
            return kEndOfStream;
        }
        --bytes_left_;
        if (bytes_left_ == 0xFFFF) {
            refill();
        }
        --remaining_;
        const std::uint32_t byte = mem_.u8(read_pointer_++);
        stage();
        return byte;
    }
    // Whether the next read starts a transfer into the staging buffer.
    bool refill_due() {
        sync();
        return remaining_ != 0 && bytes_left_ == 0;
    }
    void store() {
        sync();
        mem_.set_u32(words_.remaining, remaining_);
        mem_.set_u16(words_.bytes_left, bytes_left_);
        mem_.set_u32(words_.next_rom, next_rom_);
        mem_.set_u32(words_.read_pointer, read_pointer_);
    }

private:
    // The bytes take() may read from here: up to the refill or the end, whichever comes first.
    void stage() {
        staged_start_ = read_pointer_;
        staged_end_ = read_pointer_ + (remaining_ < bytes_left_ ? remaining_ : bytes_left_);
    }
    // The counts brought up to the bytes take() has read.
    void sync() {
        const std::uint32_t taken = read_pointer_ - staged_start_;
        remaining_ -= taken;
        bytes_left_ = static_cast<std::uint16_t>(bytes_left_ - taken);
        staged_start_ = read_pointer_;
    }
    void refill() {
        bytes_left_ = static_cast<std::uint16_t>(remaining_ < kBufferSize ? remaining_ : kRefillChunk);
        store();
        velm_native_flag_next_rom_dma();
        GuestCall{rdram_, ctx_}.arg(next_rom_).arg(staging_).arg(bytes_left_).call(velm_rom_dma);
        next_rom_ += kBufferSize;
        read_pointer_ = staging_;
        staged_start_ = read_pointer_;
    }

    std::uint8_t* rdram_;
    guest_context* ctx_;
    GuestMemory mem_;
    ReaderWords words_;
    std::uint32_t remaining_;
    std::uint16_t bytes_left_;
    std::uint32_t next_rom_;
    std::uint32_t read_pointer_;
    std::uint32_t staging_;
    std::uint32_t staged_start_ = 0;
    std::uint32_t staged_end_ = 0;
};

// The decoder's output and window kept on the host between guest calls: a byte is two host stores
// instead of two guest stores, and a match that does not read what it writes is copied as one
// block. Before each refill's transfer and at the end both go to guest RAM, and the window comes
// back after the transfer, so guest RAM holds what the byte-by-byte decoder would have left at
// every guest call it makes.
class StreamDecoder {
public:
    StreamDecoder(std::uint8_t* rdram, guest_context* ctx, const StreamState& state, std::uint32_t item_size)
        : mem_(rdram),
          state_(state),
          reader_(rdram, ctx,
                  ReaderWords{state.remaining.address(), state.bytes_left.address(), state.next_rom.address(),
                              state.read_pointer.address(), state.staging.address()}),
          output_(state.output),
          item_size_(item_size) {
        load_window();
    }

    std::uint32_t read() {
        if (reader_.staged()) {
            return reader_.take();
        }
        if (!reader_.refill_due()) {
            return reader_.read();
        }
        flush();
        const std::uint32_t byte = reader_.read();
        load_window();
        return byte;
    }
    // Every output byte also goes into the window at the write position. False, with nothing
    // written, once the item is full.
    bool put(std::uint32_t byte) {
        if (count_ == item_size_) {
            return false;
        }
        const auto value = static_cast<std::uint8_t>(byte);
        window_[position_] = value;
        if (position_ < kMatchBlock) {
            window_[kBufferSize + position_] = value;
        }
        position_ = (position_ + 1) & kWindowMask;
        make_room();
        pending_bytes_[pending_++] = value;
        ++count_;
        return true;
    }
    // Copies `length` bytes from window position `from` as the byte loop would, where a copy that
    // starts fewer than `length` bytes behind the write position repeats the bytes it has just
    // written. False once the item is full, with the bytes that fitted written.
    bool copy_match(std::uint32_t from, std::uint32_t length) {
        // A block's worth and one more doubleword, which the repeating copy may run into.
        std::uint8_t bytes[kMatchBlock + 8];
        // Fixed-size blocks: the window's mirrored head lets one read cross its end.
        std::memcpy(bytes, window_.data() + from, kMatchBlock);
        const std::uint32_t distance = (position_ - from) & kWindowMask;
        if (distance != 0 && distance < length) {
            repeat(bytes, distance, length);
        }
        const std::uint32_t room = item_size_ - count_;
        const std::uint32_t fitting = length < room ? length : room;
        write_window(bytes, fitting);
        if (position_ < kMatchBlock || position_ + fitting > kBufferSize) {
            std::memcpy(window_.data() + kBufferSize, window_.data(), kMatchBlock);
        }
        position_ = (position_ + fitting) & kWindowMask;
        make_room();
        std::memcpy(pending_bytes_.data() + pending_, bytes, kMatchBlock);
        pending_ += fitting;
        count_ += fitting;
        return fitting == length;
    }
    std::uint32_t count() const { return count_; }
    // Leaves the frame's words as the game's reader and writer would have.
    void finish() {
        flush();
        reader_.store();
        state_.output = output_;
    }

private:
    // The longest match, rounded up to whole doublewords.
    static constexpr std::uint32_t kMatchBlock = 72;
    static constexpr std::uint32_t kPendingSize = 4096;

    // Byte k of a match that starts `distance` bytes behind the write position, `distance` below
    // `length`, is byte k - distance of the same match: the bytes repeat with that period. Past
    // the first doubleword they are copied a doubleword at a time from a whole number of periods
    // back, at least one doubleword, so each copy reads only bytes already final.
    // Writes `count` bytes of `bytes` (readable a doubleword past `count`) at the write position.
    // Within the window they go a doubleword at a time, the doubleword after them kept as it was;
    // a write across the window's end goes up to it and on from its start.
    void write_window(const std::uint8_t* bytes, std::uint32_t count) {
        std::uint8_t* at = window_.data() + position_;
        if (position_ + count <= kBufferSize) {
            std::uint8_t after[8];
            std::memcpy(after, at + count, 8);
            for (std::uint32_t k = 0; k < count; k += 8) {
                std::memcpy(at + k, bytes + k, 8);
            }
            std::memcpy(at + count, after, 8);
            return;
        }
        const std::uint32_t before_end = kBufferSize - position_;
        std::memcpy(at, bytes, before_end);
        std::memcpy(window_.data(), bytes + before_end, count - before_end);
    }
    static void repeat(std::uint8_t* bytes, std::uint32_t distance, std::uint32_t length) {
        const std::uint32_t step = distance >= 8 ? distance : distance * ((8 + distance - 1) / distance);
        std::uint32_t k = distance;
        for (; k < step && k < length; ++k) {
            bytes[k] = bytes[k - distance];
        }
        for (; k < length; k += 8) {
            std::memcpy(bytes + k, bytes + k - step, 8);
        }
    }

    void make_room() {
        if (pending_ + kMatchBlock > kPendingSize) {
            flush_output();
        }
    }
    void flush_output() {
        mem_.write_be(output_, std::span<const std::uint8_t>(pending_bytes_.data(), pending_));
        output_ += pending_;
        pending_ = 0;
    }
    void flush() {
        flush_output();
        mem_.write_be(kWindow, std::span<const std::uint8_t>(window_.data(), kBufferSize));
    }
    void load_window() {
        mem_.read_be(kWindow, std::span<std::uint8_t>(window_.data(), kBufferSize));
        std::memcpy(window_.data() + kBufferSize, window_.data(), kMatchBlock);
    }

    GuestMemory mem_;
    const StreamState& state_;
    StagedReader reader_;
    std::uint32_t output_;
    std::uint32_t item_size_;
    std::uint32_t position_ = kWindowStart;
    std::uint32_t count_ = 0;
    // The window, then a copy of its first bytes and a doubleword that write_window may pass over.
    std::array<std::uint8_t, kBufferSize + kMatchBlock + 8> window_{};
    std::array<std::uint8_t, kPendingSize> pending_bytes_{};
    std::uint32_t pending_ = 0;
};

// Decodes the stream to its end; false when it describes more bytes than the item holds.
bool decode_stream(StreamDecoder& decoder) {
    std::uint32_t flags = 0;
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            const std::uint32_t byte = decoder.read();
            if (byte == kEndOfStream) {
                return true;
            }
            flags = byte | 0xFF00;
        }
        if ((flags & 1) != 0) {
            const std::uint32_t byte = decoder.read();
            if (byte == kEndOfStream) {
                return true;
            }
            if (!decoder.put(byte)) {
                return false;
            }
            continue;
        }
        const std::uint32_t b0 = decoder.read();
        if (b0 == kEndOfStream) {
            return true;
        }
        const std::uint32_t b1 = decoder.read();
        if (b1 == kEndOfStream) {
            return true;
        }
        if (!decoder.copy_match(b0 | ((b1 & 0xC0) << 2), (b1 & 0x3F) + kMatchMinimum)) {
            return false;
        }
    }
}

}  // namespace

void velm_rom_stream_decode(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t item = args.u32(0);
    const std::uint32_t destination = args.u32(1);
    const GuestMemory mem{rdram};
    const GuestStackFrame frame{ctx, StreamState::kSize};
    const StreamState state{mem, frame.local(0)};

    mem.fill(kStagingBuffer, 0, kBufferSize);
    mem.fill(kWindow, 0, kBufferSize);
    GuestCall{rdram, ctx}.arg(item).arg(kStagingBuffer).arg(kHeaderSize).call(velm_rom_dma);
    // The stored length bounds the reading and the item size the writing: a stream that describes
    // more bytes than its item holds would run past the block the loader allocated.
    const std::uint32_t item_size = mem.u32(kStagingBuffer + kItemSizeOffset);
    state.remaining = mem.u32(kStagingBuffer + kStoredLengthOffset);
    state.bytes_left = 0;
    state.next_rom = item + kHeaderSize;
    state.read_pointer = kStagingBuffer;
    state.staging = kStagingBuffer;
    state.output = destination;

    StreamDecoder decoder{rdram, ctx, state, item_size};
    const bool fits = decode_stream(decoder);
    decoder.finish();
    if (fits) {
        guest_return(ctx, decoder.count());
    } else {
        guest_return_s32(ctx, kDecodedPastItem);
    }
}

void velm_rom_stream_read_byte(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    StagedReader reader{rdram, ctx, ReaderWords{args.u32(0), args.u32(1), args.u32(2), args.u32(3), args.u32(4)}};
    const std::uint32_t byte = reader.read();
    reader.store();
    guest_return(ctx, byte);
}

void velm_stream_put_byte(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t output_at = args.u32(1);
    const std::uint32_t output = mem.u32(output_at);
    mem.set_u8(output, static_cast<std::uint8_t>(args.u32(0)));
    mem.set_u32(output_at, output + 1);
}

void velm_scene_bump_set(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(kSceneBumpPointer, GuestArgs{rdram, ctx}.u32(0));
}

void velm_scene_bump_get(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestMemory{rdram}.u32(kSceneBumpPointer));
}

void velm_scene_bump_align16(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_u32(kSceneBumpPointer, (mem.u32(kSceneBumpPointer) + 15u) & ~15u);
}
