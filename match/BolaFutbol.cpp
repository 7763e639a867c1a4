/*
 * Uses the audio source on its own object unless one was already assigned, and passes each
 * collision to the shared knock-sound helper.
 */
#include "BolaFutbol.h"

#include "Marcador.h"
#include "audio/AudioSource.h"
#include "runtime/GameObject.h"

void BolaFutbol::Awake() {
    if (!audioSource1) audioSource1 = gameObject().GetComponent<tg::AudioSource>();
}

void BolaFutbol::OnCollisionEnter(tg::GameObject& other) {
    marcador::SonarChoque(audioSource1.get(), other, ChoqueBolaClip, ChoqueBordeClip, ChoquePaloClip);
}
