/*
 * Places the graph's nodes in the world, checks its data and describes its fields to the type
 * system. WorldNode and the edge accessors do no range checks, so Problems should be empty before
 * they are relied on.
 */
#include "app/autopilot/RoadGraph.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"

namespace busline {

Vector3 RoadGraph::WorldNode(int node) const {
  return gameObject().transform().TransformPoint(nodes[static_cast<size_t>(node)]);
}

std::string RoadGraph::Problems() const {
  if (edges.size() % 2 != 0) return "edges holds an odd count of node numbers";
  // The comparisons are negated so that NaN, which fails each of them, is reported too.
  if (!(laneOffset >= 0) || !(roadWidth > 0) || laneOffset * 2 > roadWidth)
    return "laneOffset must be 0 .. roadWidth / 2 and roadWidth above 0";
  const int count = static_cast<int>(nodes.size());
  for (int e = 0; e < edgeCount(); ++e) {
    const int a = From(e), b = To(e);
    const std::string name = "edge " + std::to_string(e);
    // Node numbers index the nodes directly, so both ends must lie in range.
    if (a < 0 || a >= count || b < 0 || b >= count)
      return name + " names a node outside 0 .. " + std::to_string(count - 1);
    if (a == b) return name + " joins node " + std::to_string(a) + " to itself";
  }
  return {};
}

void RoadGraph::Describe(TypeInfo<RoadGraph>& t) {
  t.field("nodes", &RoadGraph::nodes, Limits::Unit("m"))
      .field("edges", &RoadGraph::edges)
      .field("laneOffset", &RoadGraph::laneOffset, Limits::Unit("m"))
      .field("roadWidth", &RoadGraph::roadWidth, Limits::Above(0, "m"));
}

}  // namespace busline
