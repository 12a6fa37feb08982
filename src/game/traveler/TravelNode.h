#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class TravelNodeInformantBehaviour;

// One marker of the traveler's way, numbered 0, 1, 2, ... from the start to the level's end
// (invisible in play). A node may own a back informant, the area leading to it; the way to
// the node is clear while that area holds no block ahead of the traveler and, with
// checkNextNodeBeforeTraveling, while the way to the next node is clear too. The chain is
// fixed on the node's first frame: the next node is the one numbered one more (the last
// created of them), and a node without one is final.
class TravelNode : public eng::Behaviour {
  public:
    int nodeId = 0;                            // level data
    eng::Ref<eng::GameObject> backInformant;   // level data: carries the informant
    bool checkNextNodeBeforeTraveling = true;  // level data
    bool isHatNode = false;                    // level data; stored
    bool isFinalNode = false;                  // level data, also set on the first frame

    eng::Ref<TravelNodeInformantBehaviour> backTravelNodeInformant;

    void Start() override;

    TravelNode* NextTravelNode() const { return nextTravelNode.get(); }
    // The way to this node is clear for a traveler at `mammothTransform`: no informant from
    // here along the chain (as far as the nodes ask for their next one) holds a block
    // ahead of it.
    bool PathToNextNodeIsClear(const eng::Transform& mammothTransform) const;

  private:
    eng::Ref<TravelNode> nextTravelNode;
};

}  // namespace game
