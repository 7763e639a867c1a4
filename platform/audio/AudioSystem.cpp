/*
 * Adds each play request to a bounded history before trying the device, so the history fills the
 * same way with or without sound; AudioSource gets here through its world.
 */
#include "AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "AudioDevice.h"
#include "AudioSource.h"
#include "SoundBank.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace tg {

void AudioSystem::UseDevice(AudioDevice* device, const SoundBank* bank) {
    device_ = device;
    bank_ = bank;
    // A level set while there was no device is kept in master_ and reaches the new one here.
    if (device_) device_->SetMasterVolume(master_);
}

void AudioSystem::SetMasterVolume(float volume) {
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
    if (device_) device_->SetMasterVolume(master_);
}

void AudioSystem::Play(std::string_view clip, float volume) {
    volume = std::clamp(volume, 0.f, 4.f);
    // At 256 entries the oldest 128 go at once, so the rest shift once per 128 plays.
    if (played_.size() >= kKeep) played_.erase(played_.begin(), played_.begin() + kKeep / 2);
    played_.push_back(Played{std::string(clip), volume, world().time()});
    if (!device_ || !bank_) return;
    if (!bank_->Has(clip)) {
        if (std::find(unknown_.begin(), unknown_.end(), clip) == unknown_.end()) {
            unknown_.emplace_back(clip);
            world().console().Engine("no sound named '" + std::string(clip) + "'");
        }
        return;
    }
    device_->Play(bank_->Get(clip), volume);
}

void AudioSource::PlayOneShot(std::string_view clip, float volumeScale) {
    world().GetSystem<AudioSystem>().Play(clip, volume * volumeScale);
}

}  // namespace tg
