/*
 * Checks how the vibration service gets its back end and passes requests on to it, and how the iOS
 * settings filter feedback ids. The service creates its back end through a replaceable static
 * factory when its component comes to life on an active object. From then on each request goes to
 * that back end, and requests made earlier are dropped. Failures in the factory or in Init are
 * caught by the service, so adding the component does not throw.
 */
#include "framework/haptics/VibrationService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/haptics/IOSFeedbackTypeSettings.h"
#include "framework/haptics/IVibrationBase.h"
#include "framework/haptics/VibrationDesktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using Zor::VibrationService;
using Type = VibrationService::FeedbackType;

class VibrationServiceTest : public ::testing::Test {
protected:
    // The factory is static and would otherwise carry a test's replacement over into the next
    // test.
    ~VibrationServiceTest() override { VibrationService::SetBackendFactory(nullptr); }
    engine::World world;
};

TEST_F(VibrationServiceTest, DesktopBackEndCountsEveryRequest) {
    auto& service = world.CreateGameObject("Haptics").AddComponent<VibrationService>();
    auto* desktop = dynamic_cast<Zor::VibrationDesktop*>(service.Vibration());
    ASSERT_NE(desktop, nullptr);
    for (Type type :
         {Type::SelectionChange, Type::ImpactHeavy, Type::Failure, Type::None, Type::ImpactHeavy}) {
        service.PlayVibration(type);
    }
    EXPECT_EQ(desktop->RequestCount(), 5);
    EXPECT_EQ(desktop->RequestCount(Type::ImpactHeavy), 2);
    EXPECT_EQ(desktop->RequestCount(Type::None), 1);
    EXPECT_EQ(desktop->RequestCount(Type::Success), 0);
    // A value outside the named kinds is still passed on and raises the total to 6.
    service.PlayVibration(static_cast<Type>(-3));
    EXPECT_EQ(desktop->RequestCount(), 6);
}

TEST_F(VibrationServiceTest, RequestsBeforeCreationGoNowhere) {
    engine::GameObject& object = world.CreateGameObject("Haptics");
    // On an inactive object the service is not set up yet, so it has no back end until
    // SetActive(true).
    object.SetActive(false);
    auto& service = object.AddComponent<VibrationService>();
    service.PlayVibration(Type::Success);
    EXPECT_EQ(service.Vibration(), nullptr);
    object.SetActive(true);
    EXPECT_NE(service.Vibration(), nullptr);
}

// Fails during set-up but still counts the requests that reach it.
struct FailingInit : Zor::IVibrationBase {
    int played = 0;
    void Init() override { throw std::runtime_error("no motor"); }
    void PlayVibration(Type) override { ++played; }
};

TEST_F(VibrationServiceTest, ASetUpFailureIsLoggedAndTheStoredBackEndStays) {
    engine::LogCapture log;
    VibrationService::SetBackendFactory([] { return std::make_unique<FailingInit>(); });
    auto& service = world.CreateGameObject("Haptics").AddComponent<VibrationService>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception,
                             "[VibrationService] - Setting up the vibration back end failed: no motor"));
    service.PlayVibration(Type::ImpactLight);
    // The back end is kept although Init threw, so the request above arrived there.
    ASSERT_NE(dynamic_cast<FailingInit*>(service.Vibration()), nullptr);
    EXPECT_EQ(dynamic_cast<FailingInit*>(service.Vibration())->played, 1);

    // Here the factory itself throws, so there is no back end to keep, and PlayVibration has to
    // cope with a null one.
    VibrationService::SetBackendFactory(
        []() -> std::unique_ptr<Zor::IVibrationBase> { throw std::runtime_error("none"); });
    auto& second = world.CreateGameObject("Haptics2").AddComponent<VibrationService>();
    second.PlayVibration(Type::ImpactLight);
    EXPECT_EQ(second.Vibration(), nullptr);
}

TEST(IOSFeedbackTypeSettings, FeedbackIdSetByKind) {
    Zor::IOSFeedbackTypeSettings all;
    for (int id = 0; id <= 6; ++id) {
        EXPECT_TRUE(all.FeedbackIdSet(id)) << id;
    }
    // Ids on both sides of the range 0 to 6 are refused even with every setting at its default.
    EXPECT_FALSE(all.FeedbackIdSet(7));
    EXPECT_FALSE(all.FeedbackIdSet(-1));
    EXPECT_FALSE(all.FeedbackIdSet(8));

    Zor::IOSFeedbackTypeSettings warningOnly;
    warningOnly.NotificationSuccess = false;
    warningOnly.NotificationFailure = false;
    warningOnly.ImpactMedium = false;
    // Only the warning flag is left on, yet ids 4, 5 and 6 all report true: they answer as a group
    // and turn false together once the third flag is cleared.
    for (int id : {4, 5, 6}) {
        EXPECT_TRUE(warningOnly.FeedbackIdSet(id)) << id;
    }
    EXPECT_FALSE(warningOnly.FeedbackIdSet(2));
    warningOnly.NotificationWarning = false;
    EXPECT_FALSE(warningOnly.Notifications());
    for (int id : {4, 5, 6}) {
        EXPECT_FALSE(warningOnly.FeedbackIdSet(id)) << id;
    }
}

} // namespace
