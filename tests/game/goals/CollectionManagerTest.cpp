// Postcards: the current city's groups, a complete group granting its buff once (again after a restart
// and after a city switch), a group without a buff row granting nothing, and the draw staying in the city.
#include "game/core/EventArgs.h"
#include "tests/game/goals/GoalsFixture.h"

namespace goalstest {
namespace {

class CollectionTest : public GoalsFixture {
protected:
    void SetUp() override {
        csv["CSV/postcard"] = std::string("id,title,city,group,icon,level\nint,string,string,int,string,int\nx,x,x,x,x,x\n") +
                              "101,The Bund,Shanghai,1,pc_101,1\n"
                              "102,Oriental Pearl Tower,Shanghai,1,pc_102,2\n"
                              "201,Yu Garden,Shanghai,2,pc_201,1\n"
                              "401,Canton Tower,Guangzhou,4,pc_401,1\n";
        csv["CSV/postcardGroup"] = std::string("id,title,buff\nint,string,int\nx,x,x\n") +
                                   "1,Shanghai Skyline,1\n2,Old Shanghai,77\n4,Pearl River,4\n";
        csv["CSV/buff"] = std::string("id,title,buffType,effect\nint,string,string,float\nx,x,x,x\n") +
                          "1,Income +{0}%,Increace,0.05\n4,Income +{0}%,Increace,0.1\n";
        GoalsFixture::SetUp();
        GoalsLinks::Current().addBuff = [this](const BuffSData& b) { grants.push_back(b.id); };
        Cards();
    }
    CollectionManager& Cards() {
        CollectionManager& cm = CollectionManager::Instance();
        if (cm.collections.empty()) cm.Init();
        return cm;
    }
    void Receive(int id) {
        GetCollectionArgs args;
        args.data = tables->getDictData<PostcardSData>(id);
        Publish(EventDefine::GetCollection, &args);
    }
    std::vector<int32_t> grants;
};

TEST_F(CollectionTest, ACompleteGroupGrantsItsBuffOnce) {
    ASSERT_EQ(Cards().collections.size(), 2u) << "Shanghai's groups only";
    Receive(101);
    EXPECT_TRUE(grants.empty());
    EXPECT_TRUE(Cards().hasNew);
    Receive(102);
    Receive(102);
    EXPECT_EQ(grants, std::vector<int32_t>{1});
    EXPECT_FLOAT_EQ(Cards().IncomeBuff(), 0.05f);
    // A group whose buff has no row grants nothing.
    Receive(201);
    EXPECT_EQ(grants, std::vector<int32_t>{1});
    EXPECT_TRUE(Cards().IsFullCollect(2));
    EXPECT_EQ(CountLogs("no group or buff row"), 1);

    // A restart grants the complete groups again (the buff manager starts empty).
    CollectionManager::Instance().Dispose();
    CollectionManager::ResetForTests();
    Cards();
    EXPECT_EQ(grants, (std::vector<int32_t>{1, 1}));
}

TEST_F(CollectionTest, ACitySwitchRebuildsTheGroupsAndGrantsTheirBuffsAfterTheBuffClear) {
    Receive(101);
    Receive(102);
    grants.clear();
    CityManager::Instance().ChangeCity("Guangzhou");
    ASSERT_EQ(Cards().collections.size(), 1u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Cards().GetRandomCollection()->city, "Guangzhou");
    EXPECT_TRUE(grants.empty());
    CityManager::Instance().ChangeCity("Shanghai");
    EXPECT_EQ(grants, std::vector<int32_t>{1}) << "Shanghai's complete group is granted again";
}

TEST_F(CollectionTest, NewMarksAndCounts) {
    Receive(101);
    EXPECT_TRUE(Cards().IsPostcartNew(101));
    Cards().SetPostcartOld(101);
    EXPECT_FALSE(Cards().IsPostcartNew(101));
    EXPECT_EQ(Cards().OwnedCount(), 1);
    PersistenDataHelper::SetInt("Shanghai_collection_102", 7);
    // Out of range: kept aside and read as the nearest bound, as every stored number is.
    EXPECT_TRUE(Cards().IsPostcartGot(102));
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("Shanghai_collection_102_UNREADABLE"), 7);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("Shanghai_collection_102"), 1);
}

}  // namespace
}  // namespace goalstest
