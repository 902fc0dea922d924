/*
 * Finds the closest solid object on a segment in two stages. The broadphase first gathers the
 * objects whose bounds the segment crosses, then an exact shape test runs on each and the smallest
 * fraction wins. Boxes are solved here in their own frame, a compound is searched child by child,
 * and other shapes go to Bullet's test. Hits travel as fractions of the segment, 0 at its start
 * and 1 at its end, so results from different shapes compare directly.
 */
#include <cmath>
#include <vector>

#include "platform/physics/PhysicsWorld_internal.h"

namespace busline::physics_internal {

namespace {

// Every object whose bounds the segment crosses.
struct Candidates : btBroadphaseRayCallback {
  Candidates(const btVector3& from, const btVector3& to) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge positive inverse instead of a division by zero, and so counts
      // as not negative in m_signs.
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // As dir has unit length, this is the segment's length; it keeps the broadphase walk from
    // running past the end.
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> objects;
};

// Slabs in the box's own frame: exact whatever the box's size. A segment that starts inside
// does not hit.
bool RayBox(const btTransform& box, const btVector3& half, const btVector3& from,
            const btVector3& to, btScalar& t, btVector3& normal) {
  const btTransform inverse = box.inverse();
  const btVector3 o = inverse(from);
  // Only the rotation applies to a direction; the length is kept, so t stays a fraction of the
  // segment.
  const btVector3 d = inverse.getBasis() * (to - from);
  btScalar enter = -BT_LARGE_FLOAT, leave = 1;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: outside them is a miss, between them leaves the other axes
    // to decide.
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    // With half 1, o -3 and d 4, t1 is 0.5 and t2 is 1: it enters halfway through the lower face,
    // normal -1.
    btScalar t1 = (-half[i] - o[i]) / d[i];
    btScalar t2 = (half[i] - o[i]) / d[i];
    btScalar s = -1;  // moving up the axis, it comes in through the lower face
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      side = s;
    }
    leave = std::min(leave, t2);
  }
  // A negative enter means the segment starts inside the box or past it.
  if (axis < 0 || enter < 0 || enter > leave) return false;
  t = enter;
  btVector3 n(0, 0, 0);
  n[axis] = side;
  normal = box.getBasis() * n;
  return true;
}

bool RayShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& at,
              const btVector3& from, const btVector3& to, btScalar& t, btVector3& normal,
              int& child) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return RayBox(at, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), from, to,
                    t, normal);
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      bool hit = false;
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        btScalar ti = 0;
        btVector3 ni;
        int unused = -1;
        if (RayShape(object, *compound.getChildShape(i), at * compound.getChildTransform(i), from,
                     to, ti, ni, unused) &&
            (!hit || ti < t)) {
          hit = true;
          t = ti;
          normal = ni;
          // The index is the outermost compound's, which is what BodyRecord::children is indexed
          // by; a nested index is dropped.
          child = i;
        }
      }
      return hit;
    }
    default: {
      // Shapes other than boxes: Bullet's own test.
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to),
                                      const_cast<btCollisionObject*>(&object), &shape, at, cb);
      if (!cb.hasHit()) return false;
      t = cb.m_closestHitFraction;
      normal = cb.m_hitNormalWorld.normalized();
      return true;
    }
  }
}

}  // namespace

bool CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             const btCollisionObject* ignore, RayHit& hit) {
  // A zero-length segment has no direction to normalise.
  if ((to - from).length2() <= 0) return false;
  Candidates candidates(from, to);
  world.getBroadphase()->rayTest(from, to, candidates);
  bool found = false;
  for (const btCollisionObject* o : candidates.objects) {
    if (o == ignore || !o->hasContactResponse()) continue;
    btScalar t = 0;
    btVector3 normal;
    int child = -1;
    if (!RayShape(*o, *o->getCollisionShape(), o->getWorldTransform(), from, to, t, normal, child))
      continue;
    // hit.fraction is read only after a first hit, so what the caller left in it has no effect; on
    // a tie the earlier candidate stays.
    if (found && t >= hit.fraction) continue;
    found = true;
    hit.object = o;
    hit.childIndex = child;
    hit.fraction = t;
    hit.normal = normal;
    hit.point = from.lerp(to, t);
  }
  return found;
}

}  // namespace busline::physics_internal
