// Lookups that components make every frame: components in children and objects by tag.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/children_lookup.h"
#include "support/test_engine.h"

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Empty on purpose: the lookup needs only a type to search for.
class Part final : public Component {};

} // namespace

TEST(ChildrenLookup, KeepsItsAnswerOnlyWhileTheTreeBelowStandsStill)
{
    testing_support::TestEngine t;
    Scene& scene = t.scene();
    GameObject& root = scene.createObject("root");
    GameObject& a = scene.createObject("a", &root);
    Part& pa = a.addComponent<Part>();
    GameObject& b = scene.createObject("b", &a);
    Part& pb = b.addComponent<Part>();
    GameObject& elsewhere = scene.createObject("elsewhere");
    ChildrenLookup<Part> parts;
    // This fills the lookup. The same object is asked after each change below, so an answer kept
    // too long would show.
    EXPECT_THAT(parts.of(root), ElementsAre(&pa, &pb));

    // The new object hangs three levels under the root, so a change there must reach the answer
    // kept for the top.
    Part& late = scene.createObject("c", &b).addComponent<Part>();
    EXPECT_THAT(parts.of(root), ElementsAre(&pa, &pb, &late)) << "a component added deep below";
    // This hides the part on c as well, though c itself was never switched off.
    b.setActive(false);
    EXPECT_THAT(parts.of(root), ElementsAre(&pa)) << "a subtree deactivated";
    // Switched on again before the move, so that the parts leave the root because of their new
    // parent and not because they are inactive.
    b.setActive(true);
    b.transform().setParent(&elsewhere.transform());
    EXPECT_THAT(parts.of(root), ElementsAre(&pa)) << "a subtree moved away";
    EXPECT_THAT(parts.of(elsewhere), ElementsAre(&pb, &late)) << "asked of another object";
    // Only the component goes; its object a stays in the tree.
    scene.destroy(pa);
    EXPECT_THAT(parts.of(root), IsEmpty()) << "destroyed, before the end of the frame";
    t.step();
    EXPECT_THAT(parts.of(elsewhere), ElementsAre(&pb, &late));
    // c is a child of b, so its part must vanish along with b's own.
    scene.destroy(b);
    t.step();
    EXPECT_THAT(parts.of(elsewhere), IsEmpty()) << "a child object destroyed";
}

TEST(TagLookup, FindsTheFirstActiveObjectOfTheTagInCreationOrder)
{
    testing_support::TestEngine t;
    Scene& scene = t.scene();
    GameObject& a = scene.createObject("a");
    GameObject& b = scene.createObject("b");
    GameObject& c = scene.createObject("c");
    c.setTag("Player");
    a.setTag("Player"); // tagged later, but made first: it comes first
    EXPECT_EQ(scene.findWithTag("Player"), &a);
    EXPECT_THAT(scene.findObjectsWithTag("Player"), ElementsAre(&a, &c));
    a.setActive(false);
    EXPECT_EQ(scene.findWithTag("Player"), &c) << "an inactive object is not found";
    // a still carries the Player tag but is inactive, so no object is left to find.
    c.setTag("Trailer");
    EXPECT_EQ(scene.findWithTag("Player"), nullptr) << "retagged away";
    EXPECT_EQ(scene.findWithTag("Trailer"), &c);
    scene.destroy(c);
    EXPECT_EQ(scene.findWithTag("Trailer"), nullptr) << "destroyed, before the end of the frame";
    t.step();
    // Made after the destroyed c has had its frame end, so the list must hold d alone.
    GameObject& d = scene.createObject("d");
    d.setTag("Trailer");
    EXPECT_THAT(scene.findObjectsWithTag("Trailer"), ElementsAre(&d));
    // a was made earlier, but it has a tag.
    EXPECT_EQ(scene.findWithTag("Untagged"), &b) << "the objects nobody tagged are found too";
    EXPECT_EQ(scene.findWithTag("NoSuchTag"), nullptr);
}
