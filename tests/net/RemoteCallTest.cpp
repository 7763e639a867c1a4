// Remote calls declared once: one declaration registers the handler and sends the call, so a value of
// the wrong type or count does not compile; the receiver checks the caller's right (the host, the
// striker the game's guard names, the object's owner, anyone) before the handler runs, on every member
// alike, and refuses the rest with one log line each.
#include <concepts>

#include "NetTestKit.h"
#include "RemoteCall.h"

namespace tg::net::test {
namespace {

// A game's table with a call for each right.
struct Mesa {
    std::vector<std::string> calls;
    void Montar(int goles) { calls.push_back("Montar " + std::to_string(goles)); }
    void Tirar(float fuerza) { calls.push_back("Tirar " + std::to_string(int(fuerza))); }
    void Empezar(bool primero) { calls.push_back(std::string("Empezar ") + (primero ? "1" : "0")); }
    void Saludar(const std::string& texto) { calls.push_back("Saludar " + texto); }
    void Mover(const NetVec3& p) { calls.push_back("Mover " + std::to_string(int(p.x))); }
};
struct Otra {
    void Montar(int) {}
};

// The striker as the game that receives the calls sees it.
struct Turno : CallGuard {
    int32_t tirador = 0;
    bool IsStriker(int32_t member) override { return member == tirador; }
};

constexpr int32_t kIdMesa = 7;
constexpr RemoteClass<Mesa> kMesa{"Mesa", kIdMesa};
constexpr RemoteClass<Mesa> kFicha{"Mesa"};  // each object its own identity
constexpr RemoteCall<&Mesa::Montar, Caller::Host> kMontar{kMesa, "Montar"};
constexpr RemoteCall<&Mesa::Tirar, Caller::Striker> kTirar{kMesa, "Tirar"};
constexpr RemoteCall<&Mesa::Empezar, Caller::Host | Caller::Striker> kEmpezar{kMesa, "Empezar"};
constexpr RemoteCall<&Mesa::Saludar> kSaludar{kMesa, "Saludar"};
constexpr RemoteCall<&Mesa::Mover, Caller::Owner> kMover{kFicha, "Mover"};

template <class Call, class... V>
concept Sends = requires(const Call& call, NetClient& client, V&&... values) {
    call.Send(client, std::forward<V>(values)...);
};

// What does not compile: a value of another type, one too few or too many, a declaration on a class
// whose method it is not.
static_assert(Sends<decltype(kMontar), int32_t>);
static_assert(!Sends<decltype(kMontar), float>);
static_assert(!Sends<decltype(kMontar), bool>);
static_assert(!Sends<decltype(kMontar)>);
static_assert(!Sends<decltype(kMontar), int32_t, int32_t>);
static_assert(!Sends<decltype(kTirar), int32_t>, "an int never passes as a float");
static_assert(!Sends<decltype(kEmpezar), int32_t>, "nor as a bool");
static_assert(Sends<decltype(kSaludar), const char*>);
static_assert(Sends<decltype(kSaludar), std::string_view>);
static_assert(!Sends<decltype(kSaludar), int32_t>);
static_assert(Sends<decltype(kMover), NetVec3>);
static_assert(!Sends<decltype(kMover), float>);
static_assert(!std::is_constructible_v<RemoteCall<&Mesa::Montar>, RemoteClass<Otra>, std::string_view>);

class LlamadasDeclaradas : public LoopbackFixture {
  protected:
    struct Lado {
        Mesa mesa, ficha;
        Turno turno;
    };
    Lado anfitrion, invitado;
    int32_t fichaId = 0;

    void SetUp() override {
        TestClient& host = AddClient("Ana");
        TestClient& guest = AddClient("Luis");
        MeetInRoom(host, guest);
        fichaId = host.client->Instantiate("Ficha", NetVec3{}, NetQuat{});
        ASSERT_GE(fichaId, kFirstObjectId);
        for (auto [c, l] : {std::pair{&host, &anfitrion}, std::pair{&guest, &invitado}}) {
            RegisterCalls(c->client->methods(), kMontar, kTirar, kEmpezar, kSaludar, kMover);
            kMesa.Bind(c->client->objects(), l->mesa, {.guard = &l->turno});
            kFicha.Bind(c->client->objects(), l->ficha, {.owner = 1, .guard = &l->turno}, fichaId);
            l->turno.tirador = 2;  // the guest is to move
        }
        Run(0.06);
    }
    TestClient& Anfitrion() { return *clients_[0]; }
    TestClient& Invitado() { return *clients_[1]; }
};

TEST_F(LlamadasDeclaradas, EachCallRunsOnlyFromAMemberWithItsRight) {
    struct Caso {
        const char* nombre;
        bool delAnfitrion;  // sent by the host (member 1), otherwise by the guest (member 2, the striker)
        std::function<bool(NetClient&)> enviar;
        const char* corre;  // what both members' handler writes; null: refused on both
        bool ficha = false;
    };
    const int32_t ficha = fichaId;
    const std::vector<Caso> casos = {
        {"the host's call from the host", true, [](NetClient& c) { return kMontar.Send(c, int32_t(3)); },
         "Montar 3"},
        {"the host's call from the guest", false, [](NetClient& c) { return kMontar.Send(c, int32_t(4)); },
         nullptr},
        {"the striker's call from the striker", false, [](NetClient& c) { return kTirar.Send(c, 5.f); },
         "Tirar 5"},
        {"the striker's call from the host", true, [](NetClient& c) { return kTirar.Send(c, 6.f); }, nullptr},
        {"host or striker, from the host", true, [](NetClient& c) { return kEmpezar.Send(c, true); },
         "Empezar 1"},
        {"host or striker, from the striker", false, [](NetClient& c) { return kEmpezar.Send(c, false); },
         "Empezar 0"},
        {"anyone's, from the host", true, [](NetClient& c) { return kSaludar.Send(c, "hola"); },
         "Saludar hola"},
        {"anyone's, from the guest", false,
         [](NetClient& c) { return kSaludar.Send(c, std::string("chau")); }, "Saludar chau"},
        {"the owner's, from the owner", true,
         [ficha](NetClient& c) { return kMover.SendTo(c, ficha, NetVec3{8}); }, "Mover 8", true},
        {"the owner's, from another member", false,
         [ficha](NetClient& c) { return kMover.SendTo(c, ficha, NetVec3{9}); }, nullptr, true},
    };
    uint64_t rechazadas = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        for (Lado* l : {&anfitrion, &invitado}) l->mesa.calls.clear(), l->ficha.calls.clear();
        ASSERT_TRUE(k.enviar(*(k.delAnfitrion ? Anfitrion() : Invitado()).client));
        Run(0.06);
        if (!k.corre) ++rechazadas;
        for (Lado* l : {&anfitrion, &invitado}) {
            const std::vector<std::string>& llegadas = k.ficha ? l->ficha.calls : l->mesa.calls;
            EXPECT_EQ(llegadas, k.corre ? std::vector<std::string>{k.corre} : std::vector<std::string>{});
        }
        for (TestClient* c : {&Anfitrion(), &Invitado()})
            EXPECT_EQ(c->client->stats().refusedCalls, rechazadas);
    }
    // One line for each refused call, naming it and its sender.
    size_t lineas = 0;
    for (const std::string& l : Invitado().log) lineas += l.find("refused") != std::string::npos;
    EXPECT_EQ(lineas, rechazadas);
    EXPECT_TRUE(std::any_of(Invitado().log.begin(), Invitado().log.end(), [](const std::string& l) {
        return l == "call Montar from member 2 refused: the member may not make it";
    }));
}

TEST_F(LlamadasDeclaradas, ASenderWrittenByTheCallerIsNeverTheOneChecked) {
    // The guest forges the host's number into its call: the service writes the real sender.
    flatbuffers::FlatBufferBuilder fbb;
    const std::vector<NetValue> args = {int32_t(5)};
    const ArgOffsets offsets = WriteArgs(fbb, args);
    Invitado().SendRaw(Encode(fbb, wire::CreateCall(fbb, kIdMesa, fbb.CreateString("Montar"), offsets.types,
                                                    offsets.values, /*sender=*/1)));
    Run(0.06);
    EXPECT_TRUE(anfitrion.mesa.calls.empty());
    EXPECT_TRUE(invitado.mesa.calls.empty());
    EXPECT_EQ(Anfitrion().client->stats().refusedCalls, 1u);
}

TEST_F(LlamadasDeclaradas, TheRightIsTheReceiversViewWhenTheCallIsHandled) {
    // The turn passes to the host on both members before the guest's shot arrives: it is refused.
    kTirar.Send(*Invitado().client, 1.f);
    anfitrion.turno.tirador = invitado.turno.tirador = 1;
    Run(0.06);
    EXPECT_TRUE(anfitrion.mesa.calls.empty());
    EXPECT_TRUE(invitado.mesa.calls.empty());
    // A call whose values do not match the declaration is dropped before its right is looked at.
    Invitado().client->Call(kIdMesa, "Montar", {1.5f});
    Run(0.06);
    EXPECT_EQ(Anfitrion().client->stats().refusedCalls, 1u);
    EXPECT_EQ(Anfitrion().client->stats().droppedCalls, 2u);
}

}  // namespace
}  // namespace tg::net::test
