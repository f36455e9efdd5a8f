// Coefficient packets: which packets a dispatch computes and posts, what it reports, and what it keeps
// for the next dispatch.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QVRHost_InstanceHost.h"
#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacketDispatcher.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CParameter.h"
#include "QVR_CStateDisplayDelegate.h"
#include "QVR_CStateTaperDelegate.h"
#include "QVR_Results.h"
#include "QVR_VController.h"
#include "RuntimeFakes.h"

namespace
{

/** A model's packet functions: each writes one int32 record (how often it ran) and notes its calls. */
struct Model
{
    // Each handler writes how many times it has run, so PostedInt shows how often the packet was
    // computed.
    int32_t FillGain(QVR_CPacket& packet)
    {
        calls.push_back("FillGain");
        return Write(packet, ++gainRuns);
    }
    // The identifier argument shows which identifier the dispatcher called the handler under.
    int32_t FillShared(const char* id, QVR_CPacket& packet)
    {
        calls.push_back(std::string("FillShared ") + id);
        return Write(packet, ++sharedRuns);
    }
    // The failing handler writes nothing and returns an error.
    int32_t Fail(QVR_CPacket&)
    {
        calls.push_back("Fail");
        return QVR_ERROR_NULL_OBJECT;
    }
    /** As a model whose computation changes a value its own packet depends on (on a host that answers at
        once), and that may dispatch that change straight away. */
    int32_t FillAndRemark(const char* id, QVR_CPacket& packet)
    {
        calls.push_back(std::string("FillAndRemark ") + id);
        // Rate shares port 5 with Depth, so this marks the handler's own packet dirty again while
        // the handler is still running.
        dispatcher->SetDirty("Rate", true);
        if (dispatchFromInside)
            dispatcher->Dispatch();
        return Write(packet, ++sharedRuns);
    }
    static int32_t Write(QVR_CPacket& packet, int32_t value)
    {
        packet.mSize = sizeof value;
        std::memcpy(packet.mData.Get(sizeof value), &value, sizeof value);
        return 0;
    }

    std::vector<std::string> calls;
    int32_t gainRuns = 0;
    int32_t sharedRuns = 0;
    QVR_CPacketDispatcher* dispatcher = nullptr;
    bool dispatchFromInside = false;
};

class Dispatcher : public testing::Test
{
  protected:
    Dispatcher() { dispatcher.Initialize(&controller, &owner); }

    void Register(const char* id, int32_t port, QVR_CPacketHandler<Model>::PacketFunction f)
    {
        QVR_CPacketHandler<Model> handler(&model, f);
        dispatcher.RegisterPacket(id, port, &handler);
    }
    void Register(const char* id, int32_t port, QVR_CPacketHandler<Model>::IdPacketFunction f)
    {
        QVR_CPacketHandler<Model> handler(&model, f);
        dispatcher.RegisterPacket(id, port, &handler);
    }
    // A post the fake controller answers with an error is not counted, as the failed-post tests
    // show.
    uint32_t Posts(int32_t port) const { return host.Controller().Packets().PostCount(port); }
    int32_t PostedInt(int32_t port) const
    {
        int32_t value = 0;
        const auto& bytes = host.Controller().Packets().Latest(port);
        // This returns 0 when the latest post is not exactly 4 bytes long, including when nothing
        // was posted.
        if (bytes.size() == sizeof value)
            std::memcpy(&value, bytes.data(), sizeof value);
        return value;
    }

    QVRHost::InstanceHost host;
    QVR_VController controller{&host};
    RuntimeTest::FakeParameterOwner owner;
    Model model;
    QVR_CPacketDispatcher dispatcher;
};

TEST_F(Dispatcher, PostsAFreshPacketOnceWithoutBeingMarkedDirty)
{
    // A new packet starts dirty, as the PacketData test shows, so the first Dispatch computes and
    // posts it and the second finds it clean.
    Register("Gain", 2, &Model::FillGain);
    EXPECT_EQ(dispatcher.Dispatch(), 0);
    EXPECT_EQ(dispatcher.Dispatch(), 0);
    EXPECT_EQ(Posts(2), 1u);
    EXPECT_EQ(PostedInt(2), 1);
}

TEST_F(Dispatcher, PostsAPacketFiledUnderTwoIdentifiersOncePerDispatchUnderTheFirstIdentifier)
{
    // Both identifiers share port 5 and therefore one packet. The handler runs under Depth, though
    // Rate was registered first.
    Register("Rate", 5, &Model::FillShared);
    Register("Depth", 5, &Model::FillShared);
    dispatcher.Dispatch();
    // The calls are cleared after the first post, so only the second dispatch's calls are checked.
    model.calls.clear();

    dispatcher.SetDirty("Rate", true);
    dispatcher.SetDirty("Depth", true);
    EXPECT_EQ(dispatcher.Dispatch(), 0);
    EXPECT_EQ(model.calls, std::vector<std::string>{"FillShared Depth"});
    // The count of 2 is one post from the first dispatch plus one for both identifiers now.
    EXPECT_EQ(Posts(5), 2u);
}

TEST_F(Dispatcher, MarksOnlyThePacketsOfTheChangedIdentifier)
{
    Register("Gain", 2, &Model::FillGain);
    Register("Rate", 5, &Model::FillShared);
    dispatcher.Dispatch();

    dispatcher.SetDirty("Gain", true);
    // An unregistered identifier is ignored: port 5 stays at its single first post.
    dispatcher.SetDirty("Unknown", true);
    dispatcher.Dispatch();
    EXPECT_EQ(Posts(2), 2u);
    EXPECT_EQ(Posts(5), 1u);
}

TEST_F(Dispatcher, LeavesThePacketOfAFailingHandlerUnpostedAndClean)
{
    Register("Gain", 2, &Model::Fail);
    Register("Mix", 3, &Model::FillGain);
    // Dispatch returns 0 despite the handler's failure, and Mix is still posted.
    EXPECT_EQ(dispatcher.Dispatch(), 0); // a handler's failure is not a post's
    EXPECT_EQ(Posts(2), 0u);
    EXPECT_EQ(Posts(3), 1u);

    model.calls.clear();
    // The failed packet was left clean, so it is not retried and no handler runs.
    dispatcher.Dispatch();
    EXPECT_TRUE(model.calls.empty());
}

TEST_F(Dispatcher, IgnoresANegativePort)
{
    // A negative port registers nothing, whether or not there is a handler, and returns 0.
    EXPECT_EQ(dispatcher.RegisterPacket("Gain", -1, nullptr), 0);
    QVR_CPacketHandler<Model> handler(&model, &Model::FillGain);
    EXPECT_EQ(dispatcher.RegisterPacket("Gain", -1, &handler), 0);
    EXPECT_EQ(dispatcher.Dispatch(), 0);
    EXPECT_TRUE(model.calls.empty());
    EXPECT_TRUE(host.Calls().Calls().empty());
}

TEST_F(Dispatcher, KeepsAPacketWhosePostFailedDirtyAndPostsItAgain)
{
    Register("Gain", 2, &Model::FillGain);
    host.Controller().SetPostResult(2, QVR_ERROR_POST_PACKET_FAILED);
    // The failure is reported and the packet stays dirty, so the second dispatch computes and
    // tries it again.
    EXPECT_EQ(dispatcher.Dispatch(), QVR_ERROR_POST_PACKET_FAILED);
    EXPECT_EQ(dispatcher.Dispatch(), QVR_ERROR_POST_PACKET_FAILED);
    EXPECT_EQ(Posts(2), 0u);

    host.Controller().SetPostResult(2, 0);
    EXPECT_EQ(dispatcher.Dispatch(), 0);
    EXPECT_EQ(Posts(2), 1u);
    // The value is 3 because FillGain ran for both failed attempts and for the successful one.
    EXPECT_EQ(PostedInt(2), 3); // computed afresh on every attempt
    EXPECT_EQ(dispatcher.Dispatch(), 0);
    // After the successful post the packet is clean, so nothing more is posted.
    EXPECT_EQ(Posts(2), 1u);
}

TEST_F(Dispatcher, TriesAPacketWhosePostFailedOnlyOncePerDispatch)
{
    Register("Depth", 5, &Model::FillShared);
    Register("Rate", 5, &Model::FillShared);
    host.Controller().SetPostResult(5, QVR_ERROR_POST_PACKET_FAILED);
    EXPECT_EQ(dispatcher.Dispatch(), QVR_ERROR_POST_PACKET_FAILED);
    // Both identifiers are dirty and the post fails, yet the shared packet is computed only once.
    EXPECT_EQ(model.sharedRuns, 1);
}

// A packet marked dirty again while its own handler runs is left for the next dispatch, also when the
// handler dispatches from inside: one dispatch never computes or posts a packet twice.
class DispatcherRemark : public Dispatcher, public testing::WithParamInterface<bool>
{
};

TEST_P(DispatcherRemark, PostsAPacketItsHandlerMarksDirtyAgainOncePerDispatchAndAgainInTheNext)
{
    model.dispatcher = &dispatcher;
    model.dispatchFromInside = GetParam();
    Register("Depth", 5, &Model::FillAndRemark);
    Register("Rate", 5, &Model::FillAndRemark);

    // Depth's handler marks Rate dirty again while it runs. Even when it dispatches from inside,
    // that mark is neither computed nor posted in this dispatch.
    EXPECT_EQ(dispatcher.Dispatch(), 0);
    EXPECT_EQ(model.calls, std::vector<std::string>{"FillAndRemark Depth"});
    EXPECT_EQ(Posts(5), 1u);

    // The next dispatch picks up the mark: it computes a second time, posts 2, and marks again for
    // the one after.
    EXPECT_EQ(dispatcher.Dispatch(), 0);
    EXPECT_EQ(model.sharedRuns, 2);
    EXPECT_EQ(Posts(5), 2u);
    EXPECT_EQ(PostedInt(5), 2);
}

INSTANTIATE_TEST_SUITE_P(Handlers, DispatcherRemark, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return std::string(info.param ? "DispatchingFromInside" : "MarkingOnly"); });

// A failed post is reported whether a later post in the same walk succeeds or not.
struct PostOrderCase
{
    int32_t firstPost;
    int32_t secondPost;
    int32_t reported;
};

void PrintTo(const PostOrderCase& c, std::ostream* out)
{
    *out << "posts " << c.firstPost << ", " << c.secondPost << " -> " << c.reported;
}

class DispatcherPostOrder : public Dispatcher, public testing::WithParamInterface<PostOrderCase>
{
};

TEST_P(DispatcherPostOrder, ReportsTheFirstFailingPost)
{
    Register("A", 1, &Model::FillGain);
    Register("B", 2, &Model::FillGain);
    // Posts go to ports 1 and 2. When both fail, the cases expect port 1's error, and a later
    // success does not clear an earlier failure.
    host.Controller().SetPostResult(1, GetParam().firstPost);
    host.Controller().SetPostResult(2, GetParam().secondPost);
    EXPECT_EQ(dispatcher.Dispatch(), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Results, DispatcherPostOrder,
    testing::Values(PostOrderCase{0, 0, 0},
                    PostOrderCase{0, QVR_ERROR_POST_PACKET_FAILED, QVR_ERROR_POST_PACKET_FAILED},
                    PostOrderCase{QVR_ERROR_POST_PACKET_FAILED, 0, QVR_ERROR_POST_PACKET_FAILED},
                    PostOrderCase{QVR_ERROR_FIFO_FULL, QVR_ERROR_POST_PACKET_FAILED, QVR_ERROR_FIFO_FULL}));

TEST(PacketHandler, WithoutABoundFunctionAnswersNullObject)
{
    QVR_CPacket packet(0);
    QVR_CPacketHandler<Model> handler(nullptr, &Model::FillGain);
    // With no model bound, the handler answers QVR_ERROR_NULL_OBJECT instead of calling the
    // function.
    EXPECT_EQ(handler.Call("Gain", packet), QVR_ERROR_NULL_OBJECT);
}

TEST(PacketData, ResizesInPlaceKeepingItsBytes)
{
    QVR_CPacket packet(0);
    EXPECT_TRUE(packet.mDirty);
    EXPECT_EQ(packet.mSize, 0u);
    // The buffer starts with a capacity of 8. Growing it to 16 keeps byte 3 and leaves the new
    // bytes zero.
    EXPECT_EQ(packet.mData.Capacity(), 8u);
    auto* bytes = static_cast<uint8_t*>(packet.mData.Get(4));
    bytes[3] = 9;
    bytes = static_cast<uint8_t*>(packet.mData.Get(16));
    EXPECT_EQ(bytes[3], 9);
    EXPECT_EQ(bytes[15], 0);
}

// Single-value packets carry the parameter's own value in its own representation.
class SingleValuePacket : public Dispatcher
{
  protected:
    template <class T> int32_t Generate(QVR_IParameter& parameter)
    {
        // The parameter is added to the owner so the dispatcher can find it by identifier. T is
        // not used here.
        owner.Add(&parameter);
        return dispatcher.GenerateSingleValuePacket(parameter.Identifier(), packet);
    }
    template <class T> T Read() const
    {
        T value{};
        std::memcpy(&value, packet.mData.Data(), sizeof value);
        return value;
    }

    QVR_CPacket packet{0};
    QVR_CString name{"Name"};
};

TEST_F(SingleValuePacket, BoolIsTheInt32OneOrZero)
{
    // true is written as the 4-byte int32 value 1.
    QVR_CParameter<bool> bypass("MasterBypassID", name, true, QVR_CBinaryTaperDelegate<bool>(),
                                QVR_CBinaryDisplayDelegate<bool>("Off", "On"), true);
    ASSERT_EQ(Generate<bool>(bypass), 0);
    EXPECT_EQ(packet.mSize, 4u);
    EXPECT_EQ(Read<int32_t>(), 1);
}

TEST_F(SingleValuePacket, FloatIsItsOwnFourBytes)
{
    QVR_CParameter<float> mix("Mix", name, 0.5f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 1.0f),
                              QVR_CNumberDisplayDelegate<float, 1, 0>(), true);
    ASSERT_EQ(Generate<float>(mix), 0);
    EXPECT_EQ(packet.mSize, 4u);
    // 0.5f is exactly representable, so an exact comparison holds.
    EXPECT_EQ(Read<float>(), 0.5f);
}

TEST_F(SingleValuePacket, Int32AndDoubleKeepTheirWidths)
{
    const char* names[] = {"A", "B", "C", nullptr};
    // A state taper over 0-2, with its name list ending in null, carries the state 2 as an int32.
    QVR_CParameter<int32_t> type("Type", name, 2, QVR_CStateTaperDelegate<int>(0, 2),
                                 QVR_CStateDisplayDelegate<int>(names, 0), true);
    ASSERT_EQ(Generate<int32_t>(type), 0);
    EXPECT_EQ(packet.mSize, 4u);
    EXPECT_EQ(Read<int32_t>(), 2);

    QVR_CParameter<double> time("Time", name, 0.25, QVR_CLinearTaperDelegate<double, 0>(0.0, 1.0),
                                QVR_CNumberDisplayDelegate<double, 1, 0>(), true);
    ASSERT_EQ(Generate<double>(time), 0);
    // The double keeps its 8 bytes rather than being narrowed to 4.
    EXPECT_EQ(packet.mSize, 8u);
    EXPECT_EQ(Read<double>(), 0.25);
}

TEST_F(SingleValuePacket, UnknownParameterLeavesThePacketAlone)
{
    // For an unknown identifier the result is QVR_ERROR_NULL_OBJECT and mSize stays 0.
    EXPECT_EQ(dispatcher.GenerateSingleValuePacket("Missing", packet), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(packet.mSize, 0u);
}

} // namespace
