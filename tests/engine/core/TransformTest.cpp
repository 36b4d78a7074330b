// Transform poses and re-parenting.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Checks that a transform's world pose follows from the local poses on the path from its root,
// whatever was moved, read or re-parented before. The hierarchies are built by hand with small
// numbers, so expected positions can be added up on paper; one test instead drives a tree with
// generated edits and compares it with a separate matrix calculation. Poses are compared per axis
// with a tolerance of 1e-4, since rotations leave rounding errors. The remaining tests cover
// sibling order, refused cycles, Euler conversion and searches through the tree.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    Testing::EngineHarness harness;
};

// Scale applies first, then rotation, then translation: (0,0,1) becomes (0,0,2), turns to (2,0,0)
// and lands at (12,0,0). Another order would give a different position.
TEST_F(TransformTest, WorldPoseComposesParentRotationScaleAndPosition) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = parent.CreateChild("child");
    child.transform().SetLocalPosition({0, 0, 1});
    // +z turned 90 degrees about y points along +x, doubled.
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    // The child's world position has already been read here, so a pose kept from that read would
    // still give 12 for x instead of 2.
    parent.transform().SetLocalPosition({0, 0, 0});
    ExpectNear(child.transform().position(), {2, 0, 0});  // follows its moved parent
}

// A move marks only what was read since the last one: every level below must still follow,
// whichever of them were read in between, also after re-parenting and with inverse matrices.
TEST_F(TransformTest, DescendantsFollowEveryMoveWhicheverWereReadInBetween) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = root.CreateChild("child");
    GameObject& grandchild = child.CreateChild("grandchild");
    child.transform().SetLocalPosition({0, 1, 0});
    grandchild.transform().SetLocalPosition({0, 0, 1});
    // This read comes before the moves on purpose: it gives all three levels a computed pose that
    // the moves below have to make stale.
    ExpectNear(grandchild.transform().position(), {0, 1, 1});

    root.transform().SetLocalPosition({1, 0, 0});  // nothing read since
    root.transform().SetLocalPosition({2, 0, 0});
    ExpectNear(child.transform().position(), {2, 1, 0});  // the child read, the grandchild not
    root.transform().SetLocalPosition({3, 0, 0});
    ExpectNear(grandchild.transform().position(), {3, 1, 1});
    // The inverse has to follow the move as well: (3,1,1) less the root's (3,0,0), the child's
    // (0,1,0) and the grandchild's own (0,0,1) leaves zero.
    ExpectNear(grandchild.transform().InverseTransformPoint({3, 1, 1}), {0, 0, 0});

    child.transform().SetLocalPosition({0, 2, 0});  // the middle moves while the top is clean
    root.transform().SetLocalScale({2, 2, 2});
    // Child and grandchild offsets add up to (0,2,1) in the root's space; doubled that is (0,4,2),
    // and the root's x of 3 gives (3,4,2). The inverse on the next line undoes both steps and
    // returns (0,2,1).
    ExpectNear(grandchild.transform().position(), {3, 4, 2});
    ExpectNear(root.transform().InverseTransformPoint(grandchild.transform().position()), {0, 2, 1});

    GameObject& other = GameObject::Create("other");
    other.transform().SetLocalPosition({0, 0, 10});
    child.transform().SetParent(&other.transform(), false);  // keeps its local pose
    other.transform().SetLocalPosition({0, 0, 20});
    // The child's local (0,2,0) and the grandchild's (0,0,1) now sit on z = 20. The old root's
    // scale and x offset must have no effect any more.
    ExpectNear(grandchild.transform().position(), {0, 2, 21});
}

// World poses are cached and only some moves walk the children, so every interleaving of
// moves, reads and re-parenting must still give what the local poses compose to: a fixed
// sequence of random edits on a small tree, each read checked against the chain of local
// matrices multiplied out from the root.
TEST_F(TransformTest, RandomMovesReadsAndReparentingMatchTheComposedLocalPoses) {
    std::vector<GameObject*> nodes{&GameObject::Create("n0")};
    for (int i = 1; i < 8; ++i) {
        // Index (i - 1) / 2 builds a binary tree: n1 and n2 under n0, n3 and n4 under n1, n5 and
        // n6 under n2, n7 under n3.
        nodes.push_back(&nodes[static_cast<std::size_t>((i - 1) / 2)]->CreateChild("n" + std::to_string(i)));
    }
    auto expected = [](const GameObject& go) {
        Mat4 m(1.0f);
        std::vector<const Transform*> chain;
        // Collects from the object up to its root; the loop below runs backwards so that the
        // root's matrix stands leftmost in the product.
        for (const GameObject* p = &go; p; p = p->parent()) chain.push_back(&p->transform());
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Transform& t = **it;
            m = m * glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                glm::scale(Mat4(1.0f), t.localScale());
        }
        return Vec3(m[3]);
    };
    std::uint32_t seed = 12345u;
    auto next = [&seed](std::uint32_t range) {
        // Unsigned arithmetic wraps around, so the sequence is the same on each run and a failing
        // op number can be reproduced. The result drops the low 8 bits, which repeat soonest in a
        // generator of this kind. The range must not be zero.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int op = 0; op < 2000; ++op) {
        GameObject& go = *nodes[next(8)];
        // Gives steps of 0.01 from -1.00 to 0.99.
        const float v = static_cast<float>(next(200)) * 0.01f - 1.0f;
        switch (next(6)) {
            case 0: go.transform().SetLocalPosition({v, 0.5f * v, -v}); break;
            case 1: go.transform().SetLocalRotation(QuatFromEuler({0.0f, 90.0f * v, 0.0f})); break;
            // The factor stays between 0.75 and about 1.25, so no scale reaches zero and the
            // matrices stay invertible.
            case 2: go.transform().SetLocalScale(Vec3(1.0f + 0.25f * v)); break;
            case 3: {
                GameObject& parent = *nodes[next(8)];
                bool below = false;  // never under itself or its own descendants
                // The walk starts at the candidate itself, so choosing the same node twice also
                // counts as below. SetParent would throw for such a pair.
                for (const GameObject* p = &parent; p; p = p->parent()) below = below || p == &go;
                // Half of the moves keep the world pose, which rewrites the local pose; expected()
                // reads the local poses afterwards and so covers both modes.
                if (!below) go.transform().SetParent(&parent.transform(), next(2) == 0);
                break;
            }
            // Draws 4 and 5 both land here, so about a third of the operations are reads and edits
            // can pile up between them.
            default: {
                const Vec3 got = go.transform().position();
                const Vec3 want = expected(go);
                ASSERT_NEAR(got.x, want.x, 1e-3f) << "op " << op;
                ASSERT_NEAR(got.y, want.y, 1e-3f) << "op " << op;
                ASSERT_NEAR(got.z, want.z, 1e-3f) << "op " << op;
            }
        }
    }
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalPose) {
    GameObject& a = GameObject::Create("a");
    a.transform().SetPosition({5, 0, 5});
    GameObject& b = GameObject::Create("b");
    b.transform().SetPosition({1, 2, 3});

    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {1, 2, 3});
    // Keeping the world pose means the local one is recomputed: (1,2,3) - (5,0,5) = (-4,2,-2).
    ExpectNear(b.transform().localPosition(), {-4, 2, -2});

    b.transform().SetParent(nullptr, false);
    // Without a parent the kept local pose is the world pose, so the object jumps from (1,2,3) to
    // (-4,2,-2).
    ExpectNear(b.transform().position(), {-4, 2, -2});
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(b.scene(), a.scene());
}

TEST_F(TransformTest, SiblingOrderCanBeReadAndChanged) {
    GameObject& root = GameObject::Create("root");
    GameObject& first = root.CreateChild("first");
    GameObject& second = root.CreateChild("second");
    GameObject& third = root.CreateChild("third");
    EXPECT_EQ(third.transform().GetSiblingIndex(), 2);
    // The order goes from first, second, third to second, third, first, and after
    // SetSiblingIndex(0) to third, second, first.
    first.transform().SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0).name(), "second");
    EXPECT_EQ(root.GetChild(2).name(), "first");
    third.transform().SetSiblingIndex(0);
    EXPECT_EQ(root.GetChild(0).name(), "third");
    EXPECT_EQ(second.transform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = a.CreateChild("b");
    EXPECT_THROW(a.transform().SetParent(&b.transform()), std::logic_error);
    // The refusal must leave the tree as it was, with b still below a.
    EXPECT_EQ(b.parent(), &a);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 270, 0}, {350, 10, 5}};
    for (const Vec3& e : cases) {
        const Vec3 back = EulerFromQuat(QuatFromEuler(e));
        const Quat q1 = QuatFromEuler(e), q2 = QuatFromEuler(back);
        // Different angles can describe one rotation, so the quaternions are compared and not the
        // angles. q and -q are the same rotation too, hence the absolute value of the dot product.
        EXPECT_NEAR(std::fabs(glm::dot(q1, q2)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(TransformTest, FindsComponentsOnParentsAndChildren) {
    struct Marker : Component {};
    GameObject& root = GameObject::Create("root");
    GameObject& mid = root.CreateChild("mid");
    GameObject& leaf = mid.CreateChild("leaf");
    auto& m = mid.AddComponent<Marker>();
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &m);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m);
    mid.SetActive(false);
    // An inactive object is passed over unless the argument asks for inactive ones too.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m);
    // The path starts below the object it is called on, so it does not contain "root".
    EXPECT_EQ(root.Find("mid/leaf"), &leaf);
    EXPECT_EQ(root.Find("mid/none"), nullptr);
}

}  // namespace
}  // namespace Eng
