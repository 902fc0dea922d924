#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/math/Vector2.h"

namespace busline {

class RoadGraph;

// A road graph flattened to the ground, in world metres: a point's x is world x, its y world z.
struct RoadMap {
  std::vector<Vector2> nodes;
  std::vector<std::pair<int, int>> edges;  // two-way roads between two nodes
  float laneOffset = 3.5f;                 // lane centre, left of the way of travel
  float roadWidth = 14;

  static RoadMap Of(const RoadGraph& graph);  // in world space
};

// Where a point lies against the map: the nearest point of an edge's centre line.
struct RoadProjection {
  int edge = -1;       // -1: the map has no edges
  float along = 0;     // metres from the edge's first node
  float distance = 0;  // metres from the centre line
};

// A way through the map for a vehicle: the points to follow, in order, ending at the goal.
struct Route {
  std::vector<Vector2> points;  // lane points: the start's lane, the corners, the goal
  std::vector<int> edges;       // the edges driven, in order
  float length = 0;             // metres along the points
};

// Path search on the map, for a vehicle that drives forward and never turns round on the road:
// Dijkstra over the ways of the edges (an edge driven from one end or the other), costed by
// length plus a penalty per turn, so that of two routes of equal length the straighter wins, and
// a penalty for reaching the goal in a lane that does not run through it.
// The vehicle starts on the way of its nearest edge that its heading points along; the goal may
// be reached along either way of its nearest edge. Turning round is not part of a route: a goal
// behind the start on the same road is reached around a block.
class RoutePlanner {
 public:
  static constexpr float kTurnPenalty = 30;  // metres of driving that a 90-degree turn is worth
  // Metres of driving that each metre between the goal and the lane it is reached in is worth:
  // of two ways past a stop, the one whose lane runs through it wins unless it is much longer.
  static constexpr float kLanePenalty = 5;

  // The nearest edge to `point`. Among edges whose road reaches the point, the one that
  // `heading` (when not zero) points along best, so that a vehicle on a junction takes the road
  // it faces.
  static RoadProjection Nearest(const RoadMap& map, Vector2 point, Vector2 heading = {});
  // The route from `start`, facing `heading`, to `goal`; none when the map has no way there.
  static std::optional<Route> Plan(const RoadMap& map, Vector2 start, Vector2 heading,
                                   Vector2 goal);
};

}  // namespace busline
