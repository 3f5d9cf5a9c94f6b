// AVI files through FFmpeg: the AVI demuxer and the file protocol only, frames decoded forward from a key frame.
#include <platform/media/video.h>

#include <algorithm>
#include <cstring>
#include <fstream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "little_endian.h"

namespace media {

namespace {

// A file is taken for AVI only when it begins as a RIFF file of form "AVI ".
bool has_avi_signature(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    // A file shorter than 12 bytes fails this read and is refused. Bytes 4 to 7 hold the RIFF size
    // and are not compared.
    if (!in.read(head, sizeof head)) return false;
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "AVI ", 4) == 0;
}

// Frames further ahead than this are reached by seeking to their key frame rather than by decoding on.
constexpr std::int64_t longest_forward_run = 64;
// Both sides of a frame must fit the toolkit's 16-bit image sizes.
constexpr int largest_side = 32767;
constexpr int palette_entries = 256;

// FFmpeg's free functions take the address of the pointer so that they can null it. In these
// deleters that is the by-value parameter, and the unique_ptr clears its own copy.
struct FormatDeleter {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

// Rows of a bitmap are padded to a multiple of four bytes, so the bits are rounded up to whole
// 32-bit words: 24 bits at width 3 gives (72 + 31) / 32 = 3 words, or 12 bytes.
std::uint32_t row_bytes(int bit_count, int width) {
    return (static_cast<std::uint32_t>(bit_count) * width + 31) / 32 * 4;
}

// Fields not written here stay zero, which in a bitmap header means no compression and, at 8 bits,
// a full table of 256 colours. The caller appends the colour table and the rows.
std::vector<std::uint8_t> info_header(int width, int height, int bit_count, std::uint32_t image_size) {
    std::vector<std::uint8_t> dib(dib_info_header_size, 0);
    write_u32(dib.data(), dib_info_header_size);
    write_u32(dib.data() + 4, static_cast<std::uint32_t>(width));
    write_u32(dib.data() + 8, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
    write_u16(dib.data() + 12, 1);
    write_u16(dib.data() + 14, static_cast<std::uint32_t>(bit_count));
    write_u32(dib.data() + 20, image_size);
    return dib;
}

}  // namespace

// `stream` points into `format` and is not freed separately. `scaler` is a raw pointer because
// sws_getCachedContext itself frees or reuses the context it is handed.
struct VideoFile::State {
    std::unique_ptr<AVFormatContext, FormatDeleter> format;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec;
    std::unique_ptr<AVPacket, PacketDeleter> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, FrameDeleter> decoded{av_frame_alloc()};
    SwsContext* scaler = nullptr;
    AVStream* stream = nullptr;
    int stream_index = -1;
    std::int64_t frames = 0;
    std::int64_t next_position = -1;  // the frame the decoder delivers next without a seek; -1 unknown
    // Set once reading has failed and the decoder has been told to drain; after that no more
    // packets are read until seek_before clears it.
    bool at_end = false;

    ~State() { sws_freeContext(scaler); }

    // Turns a frame's timestamp into its number, counted from the stream's start, or -1 when it
    // carries no timestamp. At 25 frames a second and a time base of 1/1000, a timestamp of 400
    // becomes frame 10.
    std::int64_t position_of(const AVFrame* frame) const {
        std::int64_t ts = frame->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) ts = frame->pts;
        if (ts == AV_NOPTS_VALUE) return -1;
        if (stream->start_time != AV_NOPTS_VALUE) ts -= stream->start_time;
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        // Without a usable rate the timestamp itself is taken as the frame number; seek_before
        // makes the same assumption, so the two stay inverse.
        if (rate.num <= 0 || rate.den <= 0) return ts;
        // AVI counts time in frames; rescaling keeps this right when a file's time base says otherwise.
        return av_rescale_q_rnd(ts, stream->time_base, av_inv_q(rate),
                                static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    }

    // The inverse of position_of: frame 10 at 25 frames a second and a time base of 1/1000 seeks
    // to 400. The backward flag lands on a key frame at or before that time, so the caller must
    // decode forward to the wanted frame. If the seek fails, the start of the stream is tried.
    bool seek_before(std::int64_t position) {
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        std::int64_t ts = position;
        if (rate.num > 0 && rate.den > 0) ts = av_rescale_q(position, av_inv_q(rate), stream->time_base);
        if (stream->start_time != AV_NOPTS_VALUE) ts += stream->start_time;
        if (av_seek_frame(format.get(), stream_index, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(format.get(), stream_index, 0, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        // The decoder still holds frames and references from the old place, and once drained it
        // takes no packets until it is flushed.
        avcodec_flush_buffers(codec.get());
        at_end = false;
        return true;
    }

    // The next decoded frame into `decoded`; false at the end of the stream or on a read error.
    bool decode_next() {
        for (;;) {
            // Frames are asked for before packets are read, since one packet may yield no frame
            // yet and a draining decoder gives frames without further input.
            int received = avcodec_receive_frame(codec.get(), decoded.get());
            if (received == 0) return true;
            if (received != AVERROR(EAGAIN)) return false;
            if (at_end) return false;
            int read = av_read_frame(format.get(), packet.get());
            if (read < 0) {
                at_end = true;
                // A null packet starts draining, so that frames the decoder has held back still
                // come out before it reports the end. Any failed read leads here, not just the end
                // of the file.
                avcodec_send_packet(codec.get(), nullptr);
                continue;
            }
            if (packet->stream_index == stream_index) {
                int sent = avcodec_send_packet(codec.get(), packet.get());
                av_packet_unref(packet.get());
                // A damaged packet is passed over and reading goes on with the next one; other
                // decoder errors end the run.
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) return false;
            } else {
                av_packet_unref(packet.get());
            }
        }
    }

    // Counts the stream's packets without decoding them, taking each as one frame, then rewinds.
    // The decoder must already be open, because seek_before flushes it.
    std::int64_t count_frames() {
        std::int64_t count = 0;
        while (av_read_frame(format.get(), packet.get()) >= 0) {
            if (packet->stream_index == stream_index) ++count;
            av_packet_unref(packet.get());
        }
        seek_before(0);
        next_position = -1;
        return count;
    }

    // Lays out header, 256 colours of four bytes, then the rows. The decoder keeps the pixel
    // indices in data[0] and the palette, as 32-bit ARGB values, in data[1].
    std::optional<std::vector<std::uint8_t>> paletted_dib(const AVFrame* frame) const {
        int width = frame->width, height = frame->height;
        std::uint32_t stride = row_bytes(8, width);
        std::vector<std::uint8_t> dib = info_header(width, height, 8, stride * static_cast<std::uint32_t>(height));
        dib.resize(dib_info_header_size + palette_entries * 4 + std::size_t{stride} * height, 0);
        const auto* palette = reinterpret_cast<const std::uint32_t*>(frame->data[1]);
        std::uint8_t* table = dib.data() + dib_info_header_size;
        for (int i = 0; i < palette_entries; ++i) {
            // The table stores blue, green, red and a zero byte, so 0xFF102030 becomes 30 20 10 00
            // and the alpha is dropped. A missing palette gives all black.
            std::uint32_t argb = palette ? palette[i] : 0;
            table[i * 4 + 0] = static_cast<std::uint8_t>(argb);
            table[i * 4 + 1] = static_cast<std::uint8_t>(argb >> 8);
            table[i * 4 + 2] = static_cast<std::uint8_t>(argb >> 16);
        }
        std::uint8_t* bits = table + palette_entries * 4;
        // The first decoded row goes to the last place in the bitmap. Just `width` bytes are
        // copied, as the decoder's line size may differ from the stride; the padding stays zero
        // from the resize.
        for (int row = 0; row < height; ++row)
            std::memcpy(bits + std::size_t{stride} * (height - 1 - row),
                        frame->data[0] + std::ptrdiff_t{frame->linesize[0]} * row, static_cast<std::size_t>(width));
        return dib;
    }

    std::optional<std::vector<std::uint8_t>> true_colour_dib(const AVFrame* frame) {
        int width = frame->width, height = frame->height;
        // The context is reused while size and pixel format stay the same and replaced when they
        // change, so the result must be stored back. Source and target sizes are equal, so just
        // the pixel format is converted.
        scaler = sws_getCachedContext(scaler, width, height, static_cast<AVPixelFormat>(frame->format), width, height,
                                      AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
        if (scaler == nullptr) return std::nullopt;
        std::uint32_t stride = row_bytes(24, width);
        // At the largest size a row takes 98304 bytes and 32767 rows come to about 3.22 billion,
        // which still fits 32 unsigned bits.
        std::vector<std::uint8_t> dib = info_header(width, height, 24, stride * static_cast<std::uint32_t>(height));
        dib.resize(dib_info_header_size + std::size_t{stride} * height, 0);
        // Writing from the last row upwards turns the decoder's top-down rows into a bottom-up bitmap.
        std::uint8_t* planes[4] = {dib.data() + dib_info_header_size + std::size_t{stride} * (height - 1)};
        // With 3 rows of 12 bytes, writing starts at offset 24 of the pixel data and steps back to
        // 12 and 0.
        int strides[4] = {-static_cast<int>(stride)};
        if (sws_scale(scaler, frame->data, frame->linesize, 0, height, planes, strides) != height) return std::nullopt;
        return dib;
    }
};

VideoFile::VideoFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here, where State is complete, because the unique_ptr needs its destructor.
VideoFile::~VideoFile() = default;

std::unique_ptr<VideoFile> VideoFile::open(const std::filesystem::path& path, OpenError* error) {
    auto fail = [&](OpenError why) {
        if (error) *error = why;
        return std::unique_ptr<VideoFile>();
    };
    // The overload with an error code does not throw; a path that cannot be examined is reported
    // as missing.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) return fail(OpenError::file_missing);
    if (!has_avi_signature(path)) return fail(OpenError::not_video);

    av_log_set_level(AV_LOG_QUIET);
    auto state = std::make_unique<State>();
    if (!state->packet || !state->decoded) return fail(OpenError::not_video);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "avi", 0);
    // The "file:" prefix keeps a name with a colon from being read as another protocol's URL.
    std::string url = "file:" + path.string();
    AVFormatContext* raw = nullptr;
    int opened = avformat_open_input(&raw, url.c_str(), av_find_input_format("avi"), &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or not
    // the open succeeded.
    av_dict_free(&options);
    if (opened < 0) return fail(OpenError::not_video);
    // Ownership passes on after success alone; a failed avformat_open_input has already freed its
    // context.
    state->format.reset(raw);

    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        if (raw->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            state->stream_index = static_cast<int>(i);
            state->stream = raw->streams[i];
            break;
        }
    }
    if (state->stream == nullptr) return fail(OpenError::not_video);
    // Lets the demuxer drop packets of the other streams; the reading loops still compare the
    // stream index.
    for (unsigned i = 0; i < raw->nb_streams; ++i)
        if (static_cast<int>(i) != state->stream_index) raw->streams[i]->discard = AVDISCARD_ALL;

    const AVCodecParameters* parameters = state->stream->codecpar;
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > largest_side ||
        parameters->height > largest_side)
        return fail(OpenError::not_video);
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (decoder == nullptr) return fail(OpenError::not_video);
    state->codec.reset(avcodec_alloc_context3(decoder));
    if (!state->codec || avcodec_parameters_to_context(state->codec.get(), parameters) < 0)
        return fail(OpenError::not_video);
    state->codec->thread_count = 1;
    if (avcodec_open2(state->codec.get(), decoder, nullptr) < 0) return fail(OpenError::not_video);

    // A count of zero means the container gave none, and the packets are then counted by reading
    // the file through.
    state->frames = state->stream->nb_frames > 0 ? state->stream->nb_frames : state->count_frames();
    // Reading stands at the first frame, so an early request can decode straight on without a
    // seek.
    state->next_position = 0;
    if (error) *error = OpenError::none;
    return std::unique_ptr<VideoFile>(new VideoFile(std::move(state)));
}

int VideoFile::width() const {
    return state_->stream->codecpar->width;
}
int VideoFile::height() const {
    return state_->stream->codecpar->height;
}
std::int64_t VideoFile::frame_count() const {
    return state_->frames;
}

double VideoFile::frame_rate() const {
    AVRational rate =
        state_->stream->avg_frame_rate.num > 0 ? state_->stream->avg_frame_rate : state_->stream->r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
}

// Judged from the container's parameters before anything is decoded; a depth of zero means unknown
// and counts as not paletted. frame() goes by the decoded frame's own format instead.
bool VideoFile::paletted() const {
    const AVCodecParameters* p = state_->stream->codecpar;
    return p->format == AV_PIX_FMT_PAL8 || (p->bits_per_coded_sample > 0 && p->bits_per_coded_sample <= 8);
}

std::optional<std::vector<std::uint8_t>> VideoFile::frame(std::int64_t position) {
    State& s = *state_;
    if (position < 0 || position >= s.frames) return std::nullopt;
    // With next_position at 10, frames 10 to 73 are reached by decoding on, while 9 or 74 needs a
    // seek.
    bool decode_on =
        s.next_position >= 0 && position >= s.next_position && position - s.next_position < longest_forward_run;
    if (!decode_on && !s.seek_before(position)) return std::nullopt;
    // Marked unknown until the wanted frame is found, so that every early return below makes the
    // next call seek.
    s.next_position = -1;
    for (;;) {
        if (!s.decode_next()) return std::nullopt;
        std::int64_t at = s.position_of(s.decoded.get());
        // Frames between the key frame and the target are decoded and dropped, as later ones may
        // depend on them. A frame without a timestamp reports -1 and is dropped here too.
        if (at < position) {
            av_frame_unref(s.decoded.get());
            continue;
        }
        // The stream has passed the target without delivering it, so there is no picture to return
        // for this position.
        if (at > position) {
            av_frame_unref(s.decoded.get());
            return std::nullopt;
        }
        break;
    }
    s.next_position = position + 1;
    const AVFrame* frame = s.decoded.get();
    std::optional<std::vector<std::uint8_t>> dib;
    // Checked on the decoded frame as well, since its size comes from the decoder and may differ
    // from the container's; the size arithmetic in both bitmap builders relies on these limits.
    if (frame->width > 0 && frame->height > 0 && frame->width <= largest_side && frame->height <= largest_side &&
        frame->data[0] != nullptr)
        dib = frame->format == AV_PIX_FMT_PAL8 ? s.paletted_dib(frame) : s.true_colour_dib(frame);
    av_frame_unref(s.decoded.get());
    if (!dib) s.next_position = -1;
    return dib;
}

}  // namespace media
