// The spatial index against the scan it stands in for: over random scenes the nearest and within-reach
// searches must return exactly what a walk of FindGameObjectsWithTag returns, ties included.
#include "engine/core/SpatialIndex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/support/SceneFixture.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counts every allocation of this test program, so a test can show that a search allocates nothing.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// GCC takes the free() inside a replaced operator delete for a mismatched pair once it inlines the two.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SpatialIndex;
using engine::Vec2;
using engine::Vec3;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// What a unit's target search reads of a candidate: its size vector and whether it is dead.
class Body : public engine::Component {
 public:
  Vec2 size;
  bool isDead = false;
};

// Sizes as the units have them: enemies carry a negative height, a boss a fifth of it, markers none.
const Vec2 kSizes[] = {{0, 0}, {1, -1}, {2, -0.4f}, {0.5f, -2}, {1.5f, 1.5f}};

float LargestSize() {
  float largest = 0;
  for (Vec2 size : kSizes) largest = std::max(largest, size.Magnitude());
  return largest;
}

// The warrior's engagement distance to an enemy: its own point against the enemy's point a quarter of the
// enemy's size vector back from its pivot. Infinity passes the candidate over.
// From where the candidate stands: the position a search hands its measure must be that one.
float Engagement(Vec2 origin, GameObject& candidate, Vec2 position) {
  const Body* body = candidate.GetComponent<Body>();
  if (body == nullptr || body->isDead) return kInfinity;
  return (origin - (position - body->size * 0.25f)).Magnitude();
}

float Engagement(Vec2 origin, GameObject& candidate) {
  return Engagement(origin, candidate, candidate.transform()->position().xy());
}

// The healer's sweep test: (P - S/4) - (Q + S/4) with S the other's size.
bool WithinHealReach(Vec2 healer, GameObject& other, float reach) {
  const Body* body = other.GetComponent<Body>();
  if (body == nullptr || body->isDead) return false;
  const Vec2 q = other.transform()->position().xy();
  return ((healer - body->size * 0.25f) - (q + body->size * 0.25f)).Magnitude() <= reach;
}

class SpatialIndexTest : public testing_support::SceneFixture {
 protected:
  std::mt19937 random{20261225};

  int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }
  // Points on a coarse lattice, so that equal distances are common.
  float LatticeCoordinate() { return 0.5f * static_cast<float>(Pick(41) - 20); }
  Vec2 LatticePoint() { return {LatticeCoordinate(), LatticeCoordinate()}; }

  void Place(GameObject* object) {
    Vec3 position{LatticeCoordinate(), LatticeCoordinate(), 0};
    const int odd = Pick(60);
    if (odd == 0) position.x = std::numeric_limits<float>::quiet_NaN();
    if (odd == 1) position.x = 1e6f;  // one far outlier stretches the grid
    if (odd == 2) position.y = -1e35f;
    object->transform()->SetPosition(position);
  }

  GameObject* AddObject() {
    const bool underHolder = !holders.empty() && Pick(4) == 0;
    GameObject* object =
        Create("unit", underHolder ? holders[Pick(static_cast<int>(holders.size()))] : nullptr);
    object->SetTag(Pick(5) == 0 ? "Warrior" : "Enemy");
    if (Pick(8) != 0) {
      Body* body = object->AddComponent<Body>();
      body->size = kSizes[Pick(5)];
      body->isDead = Pick(10) == 0;
    }
    if (Pick(10) == 0) object->SetActive(false);
    Place(object);
    objects.push_back(object);
    return object;
  }

  // One random change of the kind a battle frame makes.
  void Mutate() {
    std::erase_if(objects, [](const Ref<GameObject>& ref) { return !ref; });
    if (objects.empty()) {
      AddObject();
      return;
    }
    GameObject* object = objects[Pick(static_cast<int>(objects.size()))].Get();
    switch (Pick(9)) {
      case 0:
        AddObject();
        break;
      case 1:
      case 2:
        Place(object);
        break;
      case 3:
        scene().Destroy(object);  // still searched until the frame ends
        break;
      case 4:
        scene().DestroyImmediate(object);
        break;
      case 5:
        object->SetActive(!object->activeSelf());
        break;
      case 6:
        object->SetTag(object->CompareTag("Enemy") ? "Warrior" : "Enemy");
        break;
      case 7:
        if (!holders.empty()) {
          GameObject* holder = holders[Pick(static_cast<int>(holders.size()))];
          if (Pick(3) == 0) {
            holder->SetActive(!holder->activeSelf());  // its tagged children leave the search with it
          } else {
            holder->transform()->SetPosition(LatticePoint());
          }
        }
        break;
      default:
        if (Body* body = object->GetComponent<Body>()) body->isDead = !body->isDead;
        break;
    }
  }

  // Unbounded, and within a distance: the scan then passes over whatever lies farther.
  void ExpectNearestAsScan(Vec2 origin, float within = kInfinity) {
    scene().FindGameObjectsWithTag("Enemy", scanned);
    GameObject* scanBest = nullptr;
    float scanDistance = kInfinity;
    for (GameObject* candidate : scanned) {
      const float distance = Engagement(origin, *candidate);
      if (distance < scanDistance && distance <= within) {
        scanDistance = distance;
        scanBest = candidate;
      }
    }
    auto measure = [&](GameObject& candidate, Vec2 at) { return Engagement(origin, candidate, at); };
    SpatialIndex& index = scene().SpatialIndexOf("Enemy");
    const SpatialIndex::Nearest nearest = within == kInfinity
                                              ? index.FindNearest(origin, LargestSize() / 4, measure)
                                              : index.FindNearest(origin, LargestSize() / 4, measure, within);
    ASSERT_EQ(nearest.object, scanBest) << "from (" << origin.x << ", " << origin.y << ") within " << within;
    EXPECT_EQ(nearest.distance, scanDistance);
    ++compared;
  }

  void ExpectWithinAsScan(Vec2 origin, float reach) {
    scene().FindGameObjectsWithTag("Enemy", scanned);
    std::erase_if(scanned, [&](GameObject* other) { return !WithinHealReach(origin, *other, reach); });
    scene().SpatialIndexOf("Enemy").FindWithin(origin, reach, LargestSize() / 2, found);
    std::erase_if(found, [&](GameObject* other) { return !WithinHealReach(origin, *other, reach); });
    ASSERT_EQ(found, scanned) << "from (" << origin.x << ", " << origin.y << ") reach " << reach;
  }

  std::vector<Ref<GameObject>> objects;
  std::vector<GameObject*> holders;
  std::vector<GameObject*> scanned, found;
  int compared = 0;
};

TEST_F(SpatialIndexTest, NearestAndWithinMatchTheScanOverRandomScenes) {
  const float reaches[] = {0, 0.5f, 1, 3, 25, kInfinity};
  // Lattice distances are often whole or half units: a bound often falls exactly on one.
  const float bounds[] = {0, 0.5f, 2, 7.5f, -1, std::numeric_limits<float>::quiet_NaN()};
  for (int round = 0; round < 40; ++round) {
    objects.clear();
    holders.clear();
    for (int i = 0; i < 3; ++i) holders.push_back(Create("Holder"));
    const int count = 5 + Pick(400);
    if (round % 2 == 0) scene().SpatialIndexOf("Enemy");  // made before the objects or after them
    for (int i = 0; i < count; ++i) AddObject();
    for (int step = 0; step < 30; ++step) {
      const int changes = Pick(3) == 0 ? count : Pick(4);  // now and then everything moves, as in a frame
      for (int i = 0; i < changes; ++i) Mutate();
      if (Pick(3) == 0) StepFrames(1);
      for (int query = 0; query < 6; ++query) {
        const Vec2 origin = query == 5 ? Vec2{40, -60} : LatticePoint();  // also from outside the grid
        ASSERT_NO_FATAL_FAILURE(ExpectNearestAsScan(origin));
        ASSERT_NO_FATAL_FAILURE(ExpectNearestAsScan(origin, bounds[Pick(6)]));
        ASSERT_NO_FATAL_FAILURE(ExpectWithinAsScan(origin, reaches[Pick(6)]));
      }
    }
    for (Ref<GameObject>& ref : objects) {
      if (ref) scene().DestroyImmediate(ref.Get());
    }
    for (GameObject* holder : holders) scene().DestroyImmediate(holder);
  }
  EXPECT_GT(compared, 7000);
  EXPECT_FALSE(log.Contains("maxOffset"));
}

TEST_F(SpatialIndexTest, TiesGoToTheFirstInTheTagOrderAndFollowItsChanges) {
  // Four enemies at the same distance from the origin, on all sides.
  const Vec3 places[] = {{3, 0, 0}, {0, 3, 0}, {-3, 0, 0}, {0, -3, 0}};
  std::vector<GameObject*> enemies;
  for (const Vec3& place : places) {
    GameObject* enemy = Create("enemy");
    enemy->SetTag("Enemy");
    enemy->AddComponent<Body>();
    enemy->transform()->SetPosition(place);
    enemies.push_back(enemy);
  }
  SpatialIndex& index = scene().SpatialIndexOf("Enemy");
  auto nearest = [&] {
    return index.FindNearest({0, 0}, 0, [](GameObject& candidate, Vec2 at) {
      return Engagement({0, 0}, candidate, at);
    });
  };
  EXPECT_EQ(nearest().object, enemies[0]);
  EXPECT_FLOAT_EQ(nearest().distance, 3);

  // Removing the first moves the last into its place in the tag index, as a scan would then meet it.
  scene().DestroyImmediate(enemies[0]);
  EXPECT_EQ(nearest().object, enemies[3]);
  enemies[3]->SetActive(false);
  EXPECT_EQ(nearest().object, enemies[1]);
  enemies[2]->transform()->SetPosition({0, 2.5f, 0});  // strictly nearer wins whatever its order
  EXPECT_EQ(nearest().object, enemies[2]);
}

TEST_F(SpatialIndexTest, FollowsTaggedChildrenWhenTheirParentMoves) {
  GameObject* squad = Create("Squad");
  GameObject* member = Create("member", squad);
  member->SetTag("Enemy");
  member->AddComponent<Body>();
  GameObject* other = Create("other");
  other->SetTag("Enemy");
  other->AddComponent<Body>();
  other->transform()->SetPosition({5, 0, 0});
  SpatialIndex& index = scene().SpatialIndexOf("Enemy");
  auto nearestTo = [&](Vec2 origin) {
    return index
        .FindNearest(origin, 0,
                     [&](GameObject& candidate, Vec2 at) { return Engagement(origin, candidate, at); })
        .object;
  };
  EXPECT_EQ(nearestTo({1, 0}), member);
  squad->transform()->SetPosition({-20, 0, 0});
  EXPECT_EQ(nearestTo({1, 0}), other);
  EXPECT_EQ(nearestTo({-19, 0}), member);

  // Moves that find the parent's matrix already out of date still reach the member: twice between queries,
  // after a query, and after the member changed parents (the new parent now counts it).
  squad->transform()->SetPosition({30, 0, 0});
  squad->transform()->SetPosition({40, 0, 0});
  EXPECT_EQ(nearestTo({41, 0}), member);
  GameObject* carrier = Create("Carrier");
  member->transform()->SetParent(carrier->transform(), false);
  carrier->transform()->SetPosition({-50, 0, 0});
  carrier->transform()->SetPosition({-60, 0, 0});
  EXPECT_EQ(nearestTo({-59, 0}), member);
  squad->transform()->SetPosition({100, 0, 0});
  squad->transform()->SetPosition({101, 0, 0});
  EXPECT_EQ(nearestTo({-59, 0}), member) << "its old parent no longer moves it";
}

TEST_F(SpatialIndexTest, ABoundTooSmallIsWarnedAbout) {
  GameObject* enemy = Create("enemy");
  enemy->SetTag("Enemy");
  enemy->AddComponent<Body>()->size = {4, -4};  // its point lies 1.4 units from its pivot
  scene().SpatialIndexOf("Enemy").FindNearest({0, 5}, 0.1f, [](GameObject& candidate, Vec2 at) {
    return Engagement({0, 5}, candidate, at);
  });
  EXPECT_TRUE(log.Contains("maxOffset", engine::LogLevel::Warning));
}

TEST_F(SpatialIndexTest, SearchesAllocateNothingOnceWarm) {
  std::vector<GameObject*> enemies;
  for (int i = 0; i < 500; ++i) {
    GameObject* enemy = Create("enemy");
    enemy->SetTag("Enemy");
    enemy->AddComponent<Body>()->size = kSizes[Pick(5)];
    enemies.push_back(enemy);
  }
  SpatialIndex& index = scene().SpatialIndexOf("Enemy");
  std::vector<GameObject*> within;
  within.reserve(enemies.size());
  float checksum = 0;
  auto frame = [&] {
    for (GameObject* enemy : enemies) Place(enemy);  // everything moves, so the grid is rebuilt
    for (int query = 0; query < 200; ++query) {
      const Vec2 origin = LatticePoint();
      checksum +=
          index
              .FindNearest(origin, LargestSize() / 4,
                           [&](GameObject& candidate, Vec2 at) { return Engagement(origin, candidate, at); })
              .distance;
      index.FindWithin(origin, 2, LargestSize() / 2, within);
      checksum += static_cast<float>(within.size());
    }
  };
  for (int warm = 0; warm < 3; ++warm) frame();
  const long before = allocations.load();
  for (int steady = 0; steady < 5; ++steady) frame();
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_NE(checksum, 0);
}

}  // namespace
