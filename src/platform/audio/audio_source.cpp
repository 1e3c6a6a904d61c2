/*
 * Tracks what each source is playing by game time and mirrors it to a sound device when there is
 * one. A source registers and takes a voice in awake(); play() and stop() change its own state
 * first and then tell the backend. Volume and pitch are sent only when they differ from the last
 * value sent, either from the setters or from the system's per-frame update().
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/sound_bank.h"
#include "platform/engine.h"

namespace platform {

AudioSource::~AudioSource()
{
    // A source that never awoke has no voice and is not in the system's list, so there is nothing
    // to undo.
    if (mRegistered) {
        AudioSystem& sys = engine().audio();
        if (sys.backend() && mVoice) sys.backend()->destroyVoice(mVoice);
        sys.unregisterSource(*this);
    }
}

void AudioSource::awake()
{
    AudioSystem& sys = audio();
    sys.registerSource(*this);
    mRegistered = true;
    if (sys.backend()) mVoice = sys.backend()->createVoice();
}

void AudioSource::onEnable()
{
    // The mPlaying check keeps a clip started before enabling from restarting. onDisable() clears
    // the flag, so enabling again plays from the beginning.
    if (playOnAwake && clip && !mPlaying) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::pushParameters()
{
    AudioBackend* backend = mRegistered ? audio().backend() : nullptr;
    if (!backend || !mVoice) return;
    // Muting sends 0 and leaves the volume field alone, so unmuting restores it. The sent values
    // start at -1, which makes the first ordinary volume go out.
    const float v = mute ? 0.0f : volume;
    if (v != mSentVolume) backend->setVolume(mVoice, mSentVolume = v);
    if (pitch != mSentPitch) backend->setPitch(mVoice, mSentPitch = pitch);
}

void AudioSource::play()
{
    if (!clip) return;
    mPlaying = true;
    mStartedAt = time().time();
    // Kept for the time calculations, which use the pitch at the start even if the field changes
    // during playback.
    mPlayedPitch = pitch;
    ++mPlayCount;
    AudioBackend* backend = mRegistered ? audio().backend() : nullptr;
    if (backend && mVoice) {
        pushParameters();
        backend->play(mVoice, clip, loop);
    }
}

void AudioSource::playOneShot(const ClipPtr& oneShot, float volumeScale)
{
    if (!oneShot) return;
    ClipPtr saved = clip;
    const float savedVolume = volume;
    const bool savedLoop = loop;
    clip = oneShot;
    // play() takes clip, volume and loop from the fields, so they are swapped for this call and
    // put back. A volume of 0.8 with a scale of 0.5 plays at 0.4.
    volume = savedVolume * volumeScale;
    loop = false;
    play();
    clip = saved;
    volume = savedVolume;
    loop = savedLoop;
}

void AudioSource::stop()
{
    if (!mPlaying) return;
    mPlaying = false;
    AudioBackend* backend = mRegistered ? audio().backend() : nullptr;
    if (backend && mVoice) backend->stop(mVoice);
}

float AudioSource::playbackTime() const
{
    if (!mPlaying || !clip) return 0.0f;
    // At pitch 2, three seconds of game time are six seconds of clip; fabs() makes a negative
    // pitch count forward as well.
    const float elapsed = static_cast<float>(engine().time().time() - mStartedAt) * std::fabs(mPlayedPitch);
    const float length = clip->length();
    // A looping 2 s clip after 5 s is at 1 s. The length check avoids fmod() by zero.
    return loop && length > 0.0f ? std::fmod(elapsed, length) : elapsed;
}

bool AudioSource::isPlaying() const
{
    if (!mPlaying || !clip) return false;
    if (loop) return true;
    const float elapsed = static_cast<float>(engine().time().time() - mStartedAt) * std::fabs(mPlayedPitch);
    return elapsed < clip->length();
}

void AudioSource::setVolume(float v)
{
    volume = v;
    pushParameters();
}

void AudioSource::setPitch(float p)
{
    pitch = p;
    pushParameters();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend)
{
    mBackend = std::move(backend);
    // A new device has not been told the volume yet; -1 differs from the valid range, so the next
    // sendMasterVolume() sends it.
    mSentVolume = -1.0f;
}

void AudioSystem::setMuted(bool muted)
{
    mMuted = muted;
    // At once: a hidden page may run no frame until it is shown again.
    sendMasterVolume();
}

void AudioSystem::sendMasterVolume()
{
    const float v = mMuted ? 0.0f : mVolume;
    if (mBackend && v != mSentVolume) mBackend->setMasterVolume(mSentVolume = v);
}

void AudioSystem::registerSource(AudioSource& s) { mSources.push_back(&s); }

void AudioSystem::unregisterSource(AudioSource& s) { std::erase(mSources, &s); }

void AudioSystem::update()
{
    // Only a time scale of exactly 0 pauses the device; slow motion does not.
    const bool paused = mTime.timeScale() == 0.0f;
    if (paused != mPaused && mBackend) mBackend->setPaused(paused);
    mPaused = paused;
    if (!mBackend) return;
    // setVolume() on the system only stores the value; it reaches the device here.
    sendMasterVolume();
    // Volume and pitch set straight on the fields during the frame reach the device here.
    for (AudioSource* s : mSources)
        if (s->isActiveAndEnabled()) s->pushParameters();
}

} // namespace platform
