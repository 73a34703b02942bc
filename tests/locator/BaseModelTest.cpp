// The model framework: the registry, bindings, the update pump and the
// plist store.
#include "LocatorTestSupport.h"

#include "foundation/PropertyList.h"
#include "locator/LocalSerialization.h"

namespace {

using namespace locatortest;

// Leaves the update behaviour as BaseModel has it, which the pump test relies on for a model that
// stays out of the pump.
class PlainModel : public BaseModel {
public:
    static constexpr const char* kModelName = "PlainModel";
};

// Writes down the pump's count at each update call, so a test can compare the exact ticks at which
// the model was served.
class PumpedModel : public BaseModel {
public:
    static constexpr const char* kModelName = "PumpedModel";
    std::vector<std::uint32_t> updatedAt;
    bool setNeedsUpdate(const void*) override {
        updatedAt.push_back(TimerPump::sharedTimerPump().count());
        return true;
    }
};

// The registry and the pump are shared by the whole process. Resetting before each test makes IDs
// start at 0 again, and resetting after it leaves no model behind for the next one.
class BaseModelTest : public ::testing::Test {
protected:
    void SetUp() override { resetLocator(); }
    void TearDown() override { resetLocator(); }
};

TEST_F(BaseModelTest, TheRegistryHandsOutOneModelPerName) {
    auto a = BaseModel::model<PlainModel>();
    auto b = BaseModel::model<PlainModel>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->ID(), 0);
    EXPECT_EQ(a->modelName(), "PlainModel");
    auto named = BaseModel::modelWithName<PlainModel>("PlainModel.其他");
    EXPECT_NE(named, a);
    EXPECT_EQ(named->ID(), 1);
    EXPECT_EQ(BaseModel::getModelByID(1), named);
    EXPECT_EQ(BaseModel::registeredNames(), (std::vector<std::string>{"PlainModel", "PlainModel.其他"}));
    // Removal only takes the model out of the registry; the local pointer a still keeps the object
    // alive.
    BaseModel::removeModelByID(0);
    EXPECT_EQ(BaseModel::registered("PlainModel"), nullptr);
    BaseModel::removeModelByName("PlainModel.其他");
    // Removing a name that was never registered must be harmless.
    BaseModel::removeModelByName("nothing");
    EXPECT_TRUE(BaseModel::registeredNames().empty());
}

TEST_F(BaseModelTest, IdleModelsGoAndBoundOnesStay) {
    Responder screen;
    auto idle = BaseModel::model<PlainModel>();
    auto bound = BaseModel::modelWithName<PlainModel>("bound");
    bound->bind(&screen);
    // Read now, because the pointer is null after the reset below.
    const auto idleID = idle->ID();
    idle.reset();
    BaseModel::removeIdleModel();
    EXPECT_EQ(BaseModel::registeredNames(), std::vector<std::string>{"bound"});
    auto again = BaseModel::model<PlainModel>();
    // Compares IDs and not addresses, since a new object may land where the freed one was. A
    // different ID shows that the model was made anew.
    EXPECT_NE(again->ID(), idleID);
    // The registry still holds the model after this test's locals are gone, so the binding to the
    // local screen has to end here.
    bound->unbind(&screen);
}

TEST_F(BaseModelTest, BindingTogglesAndResultsReachEveryResponderInOrder) {
    auto model = BaseModel::model<PlainModel>();
    Responder first, second;
    model->bind(&first);
    model->bind(&first); // a second bind unbinds
    // Two binds of the same responder cancel out, which leaves the model with no binding at all.
    EXPECT_TRUE(model->isIdleModel());
    model->unbind(&second); // not bound: nothing
    model->bind(&first);
    model->bind(&second);
    model->bindDidFinishData(std::string("data"));
    model->bindDidError(LBSError{"d", 7, ""});
    for (const Responder* r : {&first, &second}) {
        ASSERT_EQ(r->data.size(), 1u);
        EXPECT_EQ(std::any_cast<std::string>(r->data[0]), "data");
        ASSERT_EQ(r->errors.size(), 1u);
        EXPECT_EQ(r->errors[0].code, 7);
    }
    // A responder bound while results go out hears the same result.
    struct Binder : IModelDelegate {
        BaseModel* model = nullptr;
        Responder* late = nullptr;
        void imodelDidFinish(BaseModel&, const std::any&) override {
            // The exchange clears late before bind() runs, so a further result would not bind it a
            // second time and thereby unbind it.
            if (late) model->bind(std::exchange(late, nullptr));
        }
    } binder;
    Responder late;
    binder.model = model.get();
    binder.late = &late;
    // Clears the two earlier responders, so only binder is bound when the next result goes out.
    model->unbindAll();
    model->bind(&binder);
    model->bindDidFinishData(1);
    EXPECT_EQ(late.data.size(), 1u);
    // binder and late are locals, while the registered model lives on until the fixture resets it.
    model->unbindAll();
}

TEST_F(BaseModelTest, ThePumpRunsOnTheCommonDivisorOfThePeriods) {
    auto& pump = TimerPump::sharedTimerPump();
    // Zero is neutral here: paired with 30 it gives 30, so a missing period does not disturb the
    // result.
    EXPECT_EQ(TimerPump::commonDivisorWithA(0, 30), 30u);
    EXPECT_EQ(TimerPump::commonDivisorWithA(20, 30), 10u);
    auto twenty = BaseModel::modelWithName<PumpedModel>("twenty");
    auto thirty = BaseModel::modelWithName<PumpedModel>("thirty");
    twenty->setUpdateFrequency(20);
    thirty->setUpdateFrequency(30);
    EXPECT_EQ(pump.scheduledTimeInterval(), 10u);
    EXPECT_TRUE(pump.isRunning());
    // Drops whatever was recorded while the frequencies were being set, so that only ticks from
    // the advance below are compared.
    twenty->updatedAt.clear();
    thirty->updatedAt.clear();
    foundation::RunLoop::main().advance(70);
    // Ticks at 10 s steps count 0, 10, 20, ..., 60.
    EXPECT_EQ(twenty->updatedAt, (std::vector<std::uint32_t>{0, 20, 40, 60}));
    // A model is served when the count is a multiple of its period, so both are served at 0 and
    // 60, and neither at 10 or 50.
    EXPECT_EQ(thirty->updatedAt, (std::vector<std::uint32_t>{0, 30, 60}));
    twenty->stopUpdateFrequency();
    // Only the period of 30 is left, yet the interval stays at 10: a model that leaves does not
    // make the pump slow down.
    EXPECT_EQ(pump.scheduledTimeInterval(), 10u);
    EXPECT_EQ(pump.modelArray().size(), 1u);
    // A frequency of 0 takes the last model out, and the pump stops with it.
    thirty->setUpdateFrequency(0);
    EXPECT_FALSE(pump.isRunning());
    // A model that takes no updates never enters the pump.
    BaseModel::model<PlainModel>()->setUpdateFrequency(5);
    EXPECT_TRUE(pump.modelArray().empty());
}

struct StoredThing : LocalSerializationProtocal {
    foundation::Value::Dictionary values;
    // Stays empty until a load hands over a dictionary, which lets the test tell "nothing stored"
    // from an empty store.
    std::optional<foundation::Value::Dictionary> loaded;
    std::string filenameWithLocalSerialization() const override { return "StoredThing"; }
    foundation::Value::Dictionary encoderWithLocalSerialization() const override { return values; }
    void decoderWithLocalSerialization(const std::optional<foundation::Value::Dictionary>& stored) override {
        loaded = stored;
    }
    std::string serializationClassName() const override { return "StoredThing"; }
};

TEST_F(BaseModelTest, TheStoreMergesOverWhatTheFileHolds) {
    StoredThing thing;
    LocalSerialization::loadModel(thing);
    // Expects that no file from an earlier run exists under this name; the removal at the end of
    // the test keeps that true.
    EXPECT_FALSE(thing.loaded);
    const std::string path = LocalSerialization::fileName(thing);
    EXPECT_EQ(path, foundation::AppHome::libraryPath() + "/Documentation/StoredThing.plist");
    thing.values = {{"old", "kept"}, {"same", 1}};
    LocalSerialization::saveModel(thing);
    // This save no longer mentions "old". The file holds old=kept and same=1, so merging same=2
    // over it must keep the first and replace the second.
    thing.values = {{"same", 2}};
    LocalSerialization::saveModel(thing);
    LocalSerialization::loadModel(thing);
    ASSERT_TRUE(thing.loaded);
    EXPECT_EQ(*thing.loaded, (foundation::Value::Dictionary{{"old", "kept"}, {"same", 2}}));
    LocalSerialization::removeModel(thing);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
