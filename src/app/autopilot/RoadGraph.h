#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace busline {

template <class T>
class TypeInfo;

// The drivable roads of a city, as the autopilot reads them: nodes are points on the road
// surface (junctions, and points along a road where it bends), edges are straight two-way roads
// between two nodes. Each way of an edge has its own lane, `laneOffset` to the left of the way of
// travel: the city drives on the left, as its buses and stops stand. It sits on the city's root
// beside the road boxes it describes; the autopilot tests check that every node and every edge
// lies on those boxes, so a change to the roads that leaves the graph behind fails a test.
class RoadGraph : public Component {
 public:
  std::vector<Vector3> nodes;  // metres, in the city's own space, on the road surface
  std::vector<int> edges;      // node numbers in pairs: edge k joins edges[2k] and edges[2k+1]
  float laneOffset = 3.5f;     // metres from an edge's centre line to each lane's centre; >= 0
  float roadWidth = 14;        // metres from kerb to kerb; > 0

  int edgeCount() const { return static_cast<int>(edges.size() / 2); }
  int From(int edge) const { return edges[static_cast<size_t>(2 * edge)]; }
  int To(int edge) const { return edges[static_cast<size_t>(2 * edge + 1)]; }
  Vector3 WorldNode(int node) const;  // world metres
  // Empty when the graph is sound; otherwise its first fault ("edge 3 joins node 7 to itself").
  std::string Problems() const;

  static void Describe(TypeInfo<RoadGraph>& t);
};

}  // namespace busline
