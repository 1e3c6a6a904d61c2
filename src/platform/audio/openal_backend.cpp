/*
 * Plays clips through OpenAL, giving each voice one source and sharing one buffer among the voices
 * that play the same clip. Voice ids are looked up through Impl::source(), which also makes this
 * backend's context current, and an unknown id turns the call into a no-op. Buffers are made on a
 * clip's first play and dropped later, once the clip is gone and no source still refers to it.
 * Pausing remembers which sources it halted, so that resuming touches only those.
 */
#include "platform/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/log.h"

namespace platform {

namespace {
// OpenAL rejects a pitch of 0; a stalled engine still hums a little.
constexpr float kMinPitch = 0.01f;
// Together the limits turn a pitch of 0 into 0.01 and one of 20 into 10.
constexpr float kMaxPitch = 10.0f;
} // namespace

struct OpenAlBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    // Voice id -> source. Ids are ours so a destroyed voice can never reach a reused source.
    std::map<std::uint32_t, ALuint> sources;
    // Starts at 1 because 0 stands for "no voice", the value createVoice() returns on failure.
    std::uint32_t nextVoice = 1;
    struct Buffer {
        // Weak, so the cache does not keep a clip alive; expiry also shows that the address used
        // as key may belong to a different clip by now.
        std::weak_ptr<const AudioClip> clip;
        ALuint id;
    };
    std::map<const AudioClip*, Buffer> buffers;
    // The clip last attached to each source. stop() leaves the entry, since the source still holds
    // its buffer and OpenAL refuses to delete an attached one.
    std::map<ALuint, const AudioClip*> bufferOfSource;
    // Sources that setPaused(false) must start again: those halted by the pause and those started
    // during it.
    std::vector<ALuint> pausedByUs;
    bool paused = false;

    // Several engines (tests) may each hold a device: make ours current before any call.
    void bind() const
    {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Callers rely on the bind() in here and make their AL calls directly afterwards. The result 0
    // means the voice is unknown or already destroyed.
    ALuint source(std::uint32_t voice) const
    {
        bind();
        auto it = sources.find(voice);
        return it == sources.end() ? 0 : it->second;
    }

    void releaseUnusedBuffers()
    {
        for (auto it = buffers.begin(); it != buffers.end();) {
            const bool used = std::any_of(bufferOfSource.begin(), bufferOfSource.end(),
                                          [&](const auto& e) { return e.second == it->first; });
            // Both conditions are needed: a live clip may be played again, and a dead one may
            // still be attached to a source.
            if (it->second.clip.expired() && !used) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALuint bufferFor(const ClipPtr& clip)
    {
        auto it = buffers.find(clip.get());
        if (it != buffers.end() && !it->second.clip.expired()) return it->second.id;
        if (it != buffers.end()) {
            // A new clip at the address of a dead one: the old buffer is stale.
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        // Cleanup happens only when a new buffer is about to be made, so replaying a cached clip
        // costs no sweep.
        releaseUnusedBuffers();
        ALuint id = 0;
        alGenBuffers(1, &id);
        // For a synthesised clip this is where the samples get made, so its first play takes
        // longer than later ones.
        const std::vector<std::int16_t>& pcm = clip->samples();
        // The size is in bytes: one second at 22050 Hz is 44100.
        alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     clip->sampleRate);
        buffers[clip.get()] = {clip, id};
        return id;
    }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::create(Log& log)
{
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        log.warning("audio: no sound device could be opened; the game runs silent");
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        // The context goes before the device, because a device cannot be closed while it still has
        // one.
        if (impl->context) alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        log.warning("audio: the sound device refused a context; the game runs silent");
        return nullptr;
    }
    const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    impl->deviceName = name ? name : "";
    log.info("audio: OpenAL on '" + impl->deviceName + "'");
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

OpenAlBackend::~OpenAlBackend()
{
    // The deletions below act on the current context, which may belong to another engine at this
    // point.
    alcMakeContextCurrent(mImpl->context);
    // Sources go before buffers, since a buffer attached to a source cannot be deleted.
    for (auto& [voice, src] : mImpl->sources) {
        alSourceStop(src);
        alDeleteSources(1, &src);
    }
    for (auto& [clip, buffer] : mImpl->buffers) alDeleteBuffers(1, &buffer.id);
    // A current context must be released before it is destroyed. Other backends make theirs
    // current again through bind().
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(mImpl->context);
    alcCloseDevice(mImpl->device);
}

std::uint32_t OpenAlBackend::createVoice()
{
    mImpl->bind();
    ALuint src = 0;
    // Clears any earlier error, so the check below reports on alGenSources() alone.
    alGetError();
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) return 0; // out of sources: this voice stays silent
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE); // 2D: the game's sounds are not positioned
    alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
    const std::uint32_t voice = mImpl->nextVoice++;
    mImpl->sources[voice] = src;
    return voice;
}

void OpenAlBackend::destroyVoice(std::uint32_t voice)
{
    const ALuint src = mImpl->source(voice);
    if (!src) return;
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, 0);
    ALuint copy = src;
    alDeleteSources(1, &copy);
    // All three records must forget the source: OpenAL may hand out the same number again, and a
    // leftover entry would pin a buffer or resume the wrong sound.
    mImpl->sources.erase(voice);
    mImpl->bufferOfSource.erase(src);
    std::erase(mImpl->pausedByUs, src);
}

void OpenAlBackend::play(std::uint32_t voice, const ClipPtr& clip, bool loop)
{
    const ALuint src = mImpl->source(voice);
    // An empty clip returns before the stop, so whatever the voice was playing goes on.
    if (!src || !clip || clip->frameCount() == 0) return;
    // OpenAL does not allow the buffer of a playing or paused source to be changed.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(mImpl->bufferFor(clip)));
    mImpl->bufferOfSource[src] = clip.get();
    alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (mImpl->paused) {
        // Started during a pause: it begins when the game goes on.
        alSourcePlay(src);
        // Pausing has no effect on a source that is not playing, so it is started first and halted
        // at once.
        alSourcePause(src);
        mImpl->pausedByUs.push_back(src);
    } else {
        alSourcePlay(src);
    }
}

void OpenAlBackend::stop(std::uint32_t voice)
{
    const ALuint src = mImpl->source(voice);
    if (!src) return;
    alSourceStop(src);
    // Without this, a sound stopped during a pause would start again on resume.
    std::erase(mImpl->pausedByUs, src);
}

void OpenAlBackend::setVolume(std::uint32_t voice, float volume)
{
    if (const ALuint src = mImpl->source(voice)) alSourcef(src, AL_GAIN, std::max(0.0f, volume));
}

void OpenAlBackend::setPitch(std::uint32_t voice, float pitch)
{
    if (const ALuint src = mImpl->source(voice)) alSourcef(src, AL_PITCH, std::clamp(pitch, kMinPitch, kMaxPitch));
}

void OpenAlBackend::setPaused(bool paused)
{
    // A repeated call changes nothing, so sources are not listed twice by a second pause.
    if (paused == mImpl->paused) return;
    mImpl->paused = paused;
    mImpl->bind();
    if (paused) {
        for (auto& [voice, src] : mImpl->sources) {
            ALint st = 0;
            alGetSourcei(src, AL_SOURCE_STATE, &st);
            // Sources that have finished or were never started are left out, so resuming does not
            // replay them.
            if (st == AL_PLAYING) {
                alSourcePause(src);
                mImpl->pausedByUs.push_back(src);
            }
        }
    } else {
        // Playing a paused source continues from where it halted.
        for (ALuint src : mImpl->pausedByUs) alSourcePlay(src);
        mImpl->pausedByUs.clear();
    }
}

void OpenAlBackend::setMasterVolume(float volume)
{
    // The listener's gain belongs to the current context, and no voice lookup binds it here.
    mImpl->bind();
    alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

OpenAlBackend::VoiceState OpenAlBackend::state(std::uint32_t voice) const
{
    const ALuint src = mImpl->source(voice);
    // An unknown voice is told apart from a stopped one, which reports Stopped.
    if (!src) return VoiceState::Unknown;
    ALint st = 0;
    alGetSourcei(src, AL_SOURCE_STATE, &st);
    switch (st) {
    case AL_INITIAL: return VoiceState::Initial;
    case AL_PLAYING: return VoiceState::Playing;
    case AL_PAUSED: return VoiceState::Paused;
    case AL_STOPPED: return VoiceState::Stopped;
    default: return VoiceState::Unknown;
    }
}

float OpenAlBackend::pitch(std::uint32_t voice) const
{
    float p = 0.0f;
    // An unknown voice leaves the result at 0, a value setPitch() cannot produce because of its
    // lower limit.
    if (const ALuint src = mImpl->source(voice)) alGetSourcef(src, AL_PITCH, &p);
    return p;
}

float OpenAlBackend::volume(std::uint32_t voice) const
{
    float v = 0.0f;
    if (const ALuint src = mImpl->source(voice)) alGetSourcef(src, AL_GAIN, &v);
    return v;
}

bool OpenAlBackend::looping(std::uint32_t voice) const
{
    ALint l = 0;
    if (const ALuint src = mImpl->source(voice)) alGetSourcei(src, AL_LOOPING, &l);
    return l == AL_TRUE;
}

std::size_t OpenAlBackend::bufferCount() const { return mImpl->buffers.size(); }

// The last id handed out, even if that voice has been destroyed since; 0 before the first one.
std::uint32_t OpenAlBackend::newestVoice() const { return mImpl->nextVoice - 1; }

const char* OpenAlBackend::deviceName() const { return mImpl->deviceName.c_str(); }

} // namespace platform
