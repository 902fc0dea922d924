/*
 * Finds the cheapest drive from a position and heading to a goal across a road map. Plan projects
 * both onto edges with Nearest, then runs Dijkstra's search over ways, each being an edge driven
 * in one direction, and turns the chosen ways into points along their lanes. Costs are metres of
 * road plus penalties for turning and for ending in a lane away from the goal. RoadMap::Of
 * supplies the map by flattening a RoadGraph onto the world's x and z.
 */
#include "app/autopilot/RoutePlanner.h"

#include <cmath>
#include <limits>
#include <queue>

#include "app/autopilot/RoadGraph.h"
#include "platform/math/Mathf.h"

namespace busline {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kLaneChange = 25;  // metres of road over which the bus moves across to a goal

float Cross(Vector2 a, Vector2 b) {
  return a.x * b.y - a.y * b.x;
}

Vector2 LeftOf(Vector2 direction) {
  // A quarter turn: travelling along (0, 1), left is (-1, 0).
  return {-direction.y, direction.x};
}

// Way w drives edge w / 2 from its first node (w even) or from its second (w odd).
struct Ways {
  // Held by reference, so the map must outlive this object.
  const RoadMap& map;
  int count() const { return static_cast<int>(map.edges.size()) * 2; }
  int from(int w) const { return w % 2 == 0 ? map.edges[w / 2].first : map.edges[w / 2].second; }
  int to(int w) const { return w % 2 == 0 ? map.edges[w / 2].second : map.edges[w / 2].first; }
  Vector2 start(int w) const { return map.nodes[static_cast<size_t>(from(w))]; }
  Vector2 end(int w) const { return map.nodes[static_cast<size_t>(to(w))]; }
  float length(int w) const { return Vector2::Distance(start(w), end(w)); }
  Vector2 direction(int w) const { return (end(w) - start(w)).normalized(); }
  // A point of the way's lane, `along` metres from its start.
  Vector2 lane(int w, float along) const {
    return start(w) + direction(w) * along + LeftOf(direction(w)) * map.laneOffset;
  }
  // Metres from the way's start of a projection onto its edge.
  float along(int w, const RoadProjection& p) const {
    // On a 100 m edge, a projection at 30 m is 30 along the even way and 70 along the odd one.
    return w % 2 == 0 ? p.along : length(w) - p.along;
  }
  // Metres between the goal and the way's lane, across the road.
  float offLane(int w, const RoadProjection& p, Vector2 goal) const {
    const Vector2 onLine = start(w) + direction(w) * along(w, p);
    // A goal on this way's lane gives 0; one on the opposite lane's centre gives twice the lane
    // offset, 7 m for an offset of 3.5.
    return std::fabs(Vector2::Dot(goal - onLine, LeftOf(direction(w))) - map.laneOffset);
  }
  float turn(int a, int b) const {
    // Straight on costs nothing and a right angle costs one full penalty.
    return RoutePlanner::kTurnPenalty * (1 - Vector2::Dot(direction(a), direction(b)));
  }
};

// Where the lanes of two ways that meet at a node cross; none when they run straight on.
std::optional<Vector2> Corner(const Ways& ways, int a, int b) {
  const Vector2 da = ways.direction(a), db = ways.direction(b);
  const float sine = Cross(da, db);
  // Below a sine of 0.1, about 6 degrees, the lanes are nearly parallel and would cross far from
  // the node or not at all.
  if (std::fabs(sine) < 0.1f) return std::nullopt;
  const Vector2 node = ways.end(a);
  const Vector2 la = node + LeftOf(da) * ways.map.laneOffset;
  const Vector2 lb = node + LeftOf(db) * ways.map.laneOffset;
  // Moves along the first lane until it meets the second. With the node at the origin, an offset
  // of 3.5 and a turn from (0, 1) to (1, 0), the lanes cross at (-3.5, 3.5).
  return la + da * (Cross(lb - la, db) / sine);
}

RoadProjection Project(const RoadMap& map, int edge, Vector2 point) {
  const Vector2 a = map.nodes[static_cast<size_t>(map.edges[static_cast<size_t>(edge)].first)];
  const Vector2 b = map.nodes[static_cast<size_t>(map.edges[static_cast<size_t>(edge)].second)];
  const float length = Vector2::Distance(a, b);
  // An edge of no length has no direction; the zero vector makes it act as a single point.
  const Vector2 direction = length > 0 ? (b - a) / length : Vector2{};
  const float along = Mathf::Clamp(Vector2::Dot(point - a, direction), 0.0f, length);
  return {edge, along, Vector2::Distance(point, a + direction * along)};
}

}  // namespace

// A copy in world space: moving or editing the graph afterwards does not reach it. Nodes and edges
// keep their numbers.
RoadMap RoadMap::Of(const RoadGraph& graph) {
  RoadMap map;
  for (int n = 0; n < static_cast<int>(graph.nodes.size()); ++n) {
    const Vector3 p = graph.WorldNode(n);
    map.nodes.push_back({p.x, p.z});
  }
  for (int e = 0; e < graph.edgeCount(); ++e)
    map.edges.emplace_back(graph.From(e), graph.To(e));
  map.laneOffset = graph.laneOffset;
  map.roadWidth = graph.roadWidth;
  return map;
}

RoadProjection RoutePlanner::Nearest(const RoadMap& map, Vector2 point, Vector2 heading) {
  RoadProjection best;
  float bestAlignment = -1;
  const Vector2 facing = heading.magnitude() > 0 ? heading.normalized() : Vector2{};
  for (int e = 0; e < static_cast<int>(map.edges.size()); ++e) {
    const RoadProjection p = Project(map, e, point);
    const Ways ways{map};
    const bool onRoad = p.distance <= map.roadWidth / 2;
    // Edges run both ways, so only the line of the heading counts, not its sign. Roads the point
    // is not on get -1 and lose to any it is on; with a zero heading distance alone decides among
    // the latter.
    const float alignment = onRoad ? std::fabs(Vector2::Dot(facing, ways.direction(2 * e))) : -1;
    // At a junction this prefers the road the bus faces along, even if another is nearer.
    // Alignments within 0.01 count as equal and the shorter distance wins.
    const bool better = best.edge < 0 || alignment > bestAlignment + 0.01f ||
                        (alignment >= bestAlignment - 0.01f && p.distance < best.distance);
    if (better) {
      best = p;
      bestAlignment = alignment;
    }
  }
  return best;
}

std::optional<Route> RoutePlanner::Plan(const RoadMap& map, Vector2 start, Vector2 heading,
                                        Vector2 goal) {
  if (map.edges.empty()) return std::nullopt;
  const Ways ways{map};
  const RoadProjection s = Nearest(map, start, heading);
  const RoadProjection g = Nearest(map, goal);
  // Takes the odd way when the bus faces against the edge's own direction.
  const int first = 2 * s.edge + (Vector2::Dot(heading, ways.direction(2 * s.edge)) < 0 ? 1 : 0);
  const float startAlong = ways.along(first, s);

  // dist[w]: the cost of reaching the start of way w; prev[w]: the way driven before it.
  std::vector<float> dist(static_cast<size_t>(ways.count()), kInfinity);
  std::vector<int> prev(static_cast<size_t>(ways.count()), -1);
  using Entry = std::pair<float, int>;
  // With std::greater the cheapest entry comes out first, as the search needs.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const auto relax = [&](int from, float cost) {
    for (int w = 0; w < ways.count(); ++w) {
      if (ways.from(w) != ways.to(from) || w / 2 == from / 2) continue;  // no turning round
      const float c = cost + ways.turn(from, w);
      if (c < dist[static_cast<size_t>(w)]) {
        dist[static_cast<size_t>(w)] = c;
        prev[static_cast<size_t>(w)] = from;
        open.push({c, w});
      }
    }
  };
  // The search starts from the end of the bus's way. The cost of first itself stays infinite, so a
  // loop can lead back to it when the goal lies behind the bus on the same way.
  relax(first, ways.length(first) - startAlong);
  while (!open.empty()) {
    const auto [cost, w] = open.top();
    open.pop();
    // A way that was reached more cheaply later still has its older entry in the queue; that one
    // is dropped here.
    if (cost > dist[static_cast<size_t>(w)]) continue;
    relax(w, cost + ways.length(w));
  }

  int last = -1;
  float best = kInfinity;
  bool direct = false;  // the goal lies ahead on the start's own way
  const float goalAhead = ways.along(first, g) - startAlong;
  // A goal ahead on the bus's own way needs no search, but it still competes with the routes
  // below, which may end in a better lane.
  if (g.edge == s.edge && goalAhead >= 0) {
    last = first;
    best = goalAhead + RoutePlanner::kLanePenalty * ways.offLane(first, g, goal);
    direct = true;
  }
  for (int w : {2 * g.edge, 2 * g.edge + 1}) {
    const float total = dist[static_cast<size_t>(w)] + ways.along(w, g) +
                        RoutePlanner::kLanePenalty * ways.offLane(w, g, goal);
    // A way the search never reached costs infinity and cannot win.
    if (total < best) {
      best = total;
      last = w;
      direct = false;
    }
  }
  if (last < 0) return std::nullopt;

  std::vector<int> driven{last};
  if (!direct) {
    // Follows prev from the last way back to the first. When last is first again after a loop, it
    // appears at both ends of the list.
    for (int w = prev[static_cast<size_t>(last)]; w >= 0 && w != first;
         w = prev[static_cast<size_t>(w)])
      driven.insert(driven.begin(), w);
    driven.insert(driven.begin(), first);
  }

  Route route;
  route.points.push_back(ways.lane(first, startAlong));
  for (size_t i = 0; i + 1 < driven.size(); ++i) {
    if (auto corner = Corner(ways, driven[i], driven[i + 1])) route.points.push_back(*corner);
  }
  // A goal beside the lane is met by a lane change over the last stretch before it.
  const float goalAlong = ways.along(last, g);
  if (ways.offLane(last, g, goal) > 0.5f) {
    // The lane change must not start behind the bus or inside the corner just turned. With a 3.5 m
    // offset, after a turn, a goal 60 m along starts it at 35 m, and one 10 m along at 3.5 m.
    const float entry = direct ? startAlong : std::min(goalAlong, map.laneOffset);
    route.points.push_back(ways.lane(last, std::max(entry, goalAlong - kLaneChange)));
    route.points.push_back(goal);
  } else {
    route.points.push_back(ways.lane(last, goalAlong));
  }
  for (int w : driven)
    route.edges.push_back(w / 2);
  for (size_t i = 1; i < route.points.size(); ++i)
    route.length += Vector2::Distance(route.points[i - 1], route.points[i]);
  return route;
}

}  // namespace busline
