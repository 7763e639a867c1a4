#include "BolaFutbol.h"

#include "audio/AudioSource.h"
#include "runtime/GameObject.h"

void BolaFutbol::Awake() {
    if (!audioSource1) audioSource1 = gameObject().GetComponent<tg::AudioSource>();
}

void BolaFutbol::OnCollisionEnter(tg::GameObject& other) {
    if (!audioSource1) return;
    if (other.tag() == "Bola")
        audioSource1->PlayOneShot(ChoqueBolaClip, 1.f);
    else if (other.tag() == "Borde")
        audioSource1->PlayOneShot(ChoqueBordeClip, 1.f);
    else if (other.tag() == "Palo")
        audioSource1->PlayOneShot(ChoquePaloClip, 1.f);
}
