// A video's sound: FFmpeg decodes the AVI file's first audio stream, resamples it to 16-bit samples, and SDL's
// queue plays them. The queue is kept about half a second ahead, so that nothing but the timer drives it.
#include "video_sound.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace media {

namespace {

constexpr double queue_lead_seconds = 0.5;
constexpr int bytes_per_sample = 2;  // 16-bit
constexpr int most_channels = 2;
constexpr Uint16 device_frames = 1024;

// SDL's audio part is started once and ended at exit, which joins its threads before the process ends (the leak
// check of a sanitizer build, which runs last, must not meet a thread that is ending).
bool start_audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    std::atexit([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
    return true;
}

// A failure means there is no sound to be had.
bool audio_available() {
    // SDL would otherwise catch SIGINT and SIGTERM for events that we never read, and the program would not end.
    static const bool available = (SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"), start_audio());
    return available;
}

}  // namespace

struct VideoSound::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVStream* stream = nullptr;
    int stream_index = -1;
    SDL_AudioDeviceID device = 0;
    int rate = 0, channels = 0;
    double skip_until = 0;  // seconds: samples before this are dropped after a seek
    bool at_end = false;

    ~State() {
        if (device) SDL_CloseAudioDevice(device);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }

    std::uint32_t lead_bytes() const {
        return static_cast<std::uint32_t>(queue_lead_seconds * rate) * channels * bytes_per_sample;
    }

    // Queues one decoded frame, less what lies before skip_until.
    void queue(const AVFrame* f) {
        int in_samples = f->nb_samples;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(swr_get_out_samples(resampler, in_samples)) * channels *
                                      bytes_per_sample);
        std::uint8_t* planes[1] = {out.data()};
        int made = swr_convert(resampler, planes, static_cast<int>(out.size() / (channels * bytes_per_sample)),
                               const_cast<const std::uint8_t**>(f->extended_data), in_samples);
        if (made <= 0) return;
        std::size_t first = 0;
        if (f->pts != AV_NOPTS_VALUE) {
            double at = f->pts * av_q2d(stream->time_base);
            if (at + static_cast<double>(made) / rate <= skip_until) return;
            if (at < skip_until) first = static_cast<std::size_t>((skip_until - at) * rate);
        }
        std::size_t frame_bytes = static_cast<std::size_t>(channels) * bytes_per_sample;
        if (first >= static_cast<std::size_t>(made)) return;
        SDL_QueueAudio(device, out.data() + first * frame_bytes, static_cast<Uint32>((made - first) * frame_bytes));
    }

    // Decodes one more frame of sound into the queue; false at the end.
    bool decode_more() {
        for (;;) {
            int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                queue(frame);
                av_frame_unref(frame);
                return true;
            }
            if (received != AVERROR(EAGAIN) || at_end) return false;
            if (av_read_frame(format, packet) < 0) {
                at_end = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream_index) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }
};

VideoSound::VideoSound(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoSound::~VideoSound() = default;

std::unique_ptr<VideoSound> VideoSound::open(const std::filesystem::path& path) {
    auto s = std::make_unique<State>();
    if (!s->packet || !s->frame) return nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "avi", 0);
    std::string url = "file:" + path.string();
    int opened = avformat_open_input(&s->format, url.c_str(), av_find_input_format("avi"), &options);
    av_dict_free(&options);
    if (opened < 0) return nullptr;
    for (unsigned i = 0; i < s->format->nb_streams; ++i) {
        AVStream* st = s->format->streams[i];
        if (s->stream == nullptr && st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            s->stream = st;
            s->stream_index = static_cast<int>(i);
        } else {
            st->discard = AVDISCARD_ALL;
        }
    }
    if (s->stream == nullptr) return nullptr;
    const AVCodec* decoder = avcodec_find_decoder(s->stream->codecpar->codec_id);
    if (decoder == nullptr || !(s->codec = avcodec_alloc_context3(decoder)) ||
        avcodec_parameters_to_context(s->codec, s->stream->codecpar) < 0 ||
        avcodec_open2(s->codec, decoder, nullptr) < 0)
        return nullptr;
    if (s->codec->sample_rate <= 0 || s->codec->ch_layout.nb_channels <= 0) return nullptr;
    if (!audio_available()) return nullptr;

    SDL_AudioSpec wanted{}, got{};
    wanted.freq = s->codec->sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(std::min(s->codec->ch_layout.nb_channels, most_channels));
    wanted.samples = device_frames;
    s->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (s->device == 0) return nullptr;
    s->rate = got.freq;
    s->channels = got.channels;
    AVChannelLayout out_layout;
    av_channel_layout_default(&out_layout, s->channels);
    if (swr_alloc_set_opts2(&s->resampler, &out_layout, AV_SAMPLE_FMT_S16, s->rate, &s->codec->ch_layout,
                            s->codec->sample_fmt, s->codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(s->resampler) < 0)
        return nullptr;
    return std::unique_ptr<VideoSound>(new VideoSound(std::move(s)));
}

void VideoSound::start(double seconds) {
    State& s = *state_;
    stop();
    std::int64_t ts = static_cast<std::int64_t>(seconds / av_q2d(s.stream->time_base));
    if (av_seek_frame(s.format, s.stream_index, ts, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(s.format, s.stream_index, 0, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(s.codec);
    swr_init(s.resampler);
    s.at_end = false;
    s.skip_until = seconds;
    feed();
    SDL_PauseAudioDevice(s.device, 0);
}

void VideoSound::feed() {
    State& s = *state_;
    while (SDL_GetQueuedAudioSize(s.device) < s.lead_bytes())
        if (!s.decode_more()) break;
}

void VideoSound::stop() {
    SDL_PauseAudioDevice(state_->device, 1);
    SDL_ClearQueuedAudio(state_->device);
}

}  // namespace media
