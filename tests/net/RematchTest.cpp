// The rematch at the room service: after a match both members ask, and only then the room drops the
// ended match's objects and calls, tells both and loads the scene again, with every member's block of
// identities from its start. An ask from outside the room, from a room with no match or with a member
// away, is refused and changes nothing; a member who leaves takes the asks with it.
#include "NetTestKit.h"

namespace tg::net::test {
namespace {

class Rematch : public LoopbackFixture {
  protected:
    // Host and guest in "Sala" with its match scene loaded and built on both, one ball each and a call.
    void EmpezarPartido(TestClient& host, TestClient& guest) {
        host.client->LoadScene(1);
        Run(0.06);
        host.client->SceneReady();
        guest.client->SceneReady();
        primeraDelAnfitrion = host.client->Instantiate("Bola", {}, {0, 0, 0, 1});
        ASSERT_NE(primeraDelAnfitrion, 0);
        ASSERT_NE(guest.client->Instantiate("Bola", {}, {0, 0, 0, 1}), 0);
        host.client->Call(kControllerId, "PasarTurno");
        Run(0.06);
    }
    int32_t primeraDelAnfitrion = 0;  // the first identity of the host's block
};

TEST_F(Rematch, WhenBothMembersAskTheRoomStartsItsMatchAgainFromNothing) {
    TestClient& ana = AddClient("Ana");
    TestClient& beto = AddClient("Beto");
    MeetInRoom(ana, beto);
    EmpezarPartido(ana, beto);
    const server::Room& sala = *net_->server().FindRoom("Sala");
    ASSERT_EQ(sala.objects.size(), 2u);
    ASSERT_FALSE(sala.log.empty());

    ana.events.lines.clear();
    beto.events.lines.clear();
    ana.client->RequestRematch();
    Run(0.1);
    EXPECT_FALSE(ana.events.Has("rematch")) << "one ask starts nothing";
    EXPECT_EQ(sala.objects.size(), 2u);
    beto.client->RequestRematch();
    Run(0.1);
    for (TestClient* k : {&ana, &beto}) {
        SCOPED_TRACE(k->client->nickname());
        const std::vector<std::string>& l = k->events.lines;
        const auto rematch = std::find(l.begin(), l.end(), "rematch");
        ASSERT_NE(rematch, l.end()) << k->events.All();
        EXPECT_NE(std::find(rematch, l.end(), "load 1"), l.end()) << "the scene loads again after it";
        EXPECT_TRUE(k->client->inRoom());
    }
    EXPECT_TRUE(sala.objects.empty());
    EXPECT_TRUE(sala.log.empty());
    EXPECT_EQ(sala.bufferedBytes, 0u);
    EXPECT_EQ(sala.scene, 1);
    EXPECT_EQ(sala.members.size(), 2u);
    EXPECT_TRUE(net_->server().Consistent());

    // The new match makes its objects from the start of each block again, as many rematches as wanted.
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        ana.client->SceneReady();
        beto.client->SceneReady();
        const int32_t id = ana.client->Instantiate("Bola", {}, {0, 0, 0, 1});
        EXPECT_EQ(id, primeraDelAnfitrion);
        Run(0.06);
        EXPECT_EQ(sala.objects.count(id), 1u);
        ana.client->RequestRematch();
        beto.client->RequestRematch();
        Run(0.1);
        EXPECT_TRUE(sala.objects.empty());
    }
}

TEST_F(Rematch, AnAskFromOutsideTheMatchIsRefusedAndChangesNothing) {
    TestClient& ana = AddClient("Ana");
    TestClient& beto = AddClient("Beto");
    TestClient& eva = AddClient("Eva");  // in no room
    TestClient& luis = AddClient("Luis");
    TestClient& pia = AddClient("Pia");
    MeetInRoom(ana, beto);
    EmpezarPartido(ana, beto);
    MeetInRoom(luis, pia, "Otra");  // a room with no match yet
    const server::Room& sala = *net_->server().FindRoom("Sala");
    const size_t objetos = sala.objects.size(), registro = sala.log.size();

    struct Case {
        const char* name;
        TestClient* who;
        const char* refusal;
    };
    const Case cases[] = {
        {"a member of no room", &eva, "refused: not in a room"},
        {"a member of a room with no match", &luis,
         "refused: no rematch: the room holds no match of its members"},
        // The same message as a hostile program would send it, with no client to check it first.
        {"raw, from no room", &eva, "refused: not in a room"},
    };
    uint64_t rechazadas = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.who->events.lines.clear();
        // As a hostile program would send it: the game's client sends no ask outside a room.
        flatbuffers::FlatBufferBuilder fbb;
        c.who->SendRaw(Encode(fbb, wire::CreateRequestRematch(fbb)));
        Run(0.1);
        EXPECT_TRUE(c.who->events.Has(c.refusal)) << c.who->events.All();
        EXPECT_EQ(net_->server().stats().refusedRematches, ++rechazadas);
    }
    // One member of the match asks: the outsiders' asks did not make up the other half.
    ana.client->RequestRematch();
    Run(0.1);
    for (TestClient* k : {&ana, &beto}) EXPECT_FALSE(k->events.Has("rematch")) << k->events.All();
    EXPECT_EQ(sala.objects.size(), objetos);
    EXPECT_EQ(sala.log.size(), registro);
    EXPECT_EQ(sala.members.size(), 2u);
    EXPECT_EQ(net_->server().FindRoom("Otra")->scene, -1);
    EXPECT_TRUE(net_->server().Consistent());
}

TEST_F(Rematch, AMemberWhoLeavesTakesTheAsksWithIt) {
    TestClient& ana = AddClient("Ana");
    TestClient& beto = AddClient("Beto");
    TestClient& eva = AddClient("Eva");
    MeetInRoom(ana, beto);
    EmpezarPartido(ana, beto);
    ana.client->RequestRematch();
    Run(0.06);
    beto.client->LeaveRoom();
    Run(0.06);
    // Ana alone has nobody to play with.
    ana.events.lines.clear();
    ana.client->RequestRematch();
    Run(0.06);
    EXPECT_TRUE(ana.events.Has("refused: no rematch: the room holds no match of its members"))
        << ana.events.All();
    // A newcomer's ask does not meet the ask Ana made before Beto left.
    eva.client->JoinRoom("Sala");
    Run(0.06);
    ASSERT_TRUE(eva.client->inRoom()) << eva.events.All();
    eva.client->RequestRematch();
    Run(0.1);
    EXPECT_FALSE(eva.events.Has("rematch")) << eva.events.All();
    EXPECT_FALSE(ana.events.Has("rematch"));
    ana.client->RequestRematch();
    Run(0.1);
    EXPECT_TRUE(ana.events.Has("rematch")) << "both members of the room now asked";
    EXPECT_TRUE(net_->server().Consistent());
}

}  // namespace
}  // namespace tg::net::test
