/*
 * Describes the physics components and their small value structs to the type registry, so that
 * they can be read by name from scene and template files. EnsurePhysicsTypes does the work inside
 * a one-time initialiser, going from base to derived: Collider2D before its three shapes, Joint2D
 * before AnchoredJoint2D and the two joints built on it. Members registered with Property pass
 * through a getter and a setter, while those registered with Field are named by a member pointer
 * alone. A body's mass has its own reader, which adds a range check to the plain float one.
 */
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace eng {

// Reads a mass as a float and then refuses one that is not above 0. The specialisation has to
// stand before EnsurePhysicsTypes, because registering the mass property there uses FieldTraits
// for MassField, and a specialisation must be declared before its first use.
template <>
struct FieldTraits<Rigidbody2D::MassField> : PlainCopy<Rigidbody2D::MassField> {
    static void Read(const nlohmann::json& v, Rigidbody2D::MassField& out, ReadContext& ctx) {
        FieldTraits<float>::Read(v, out.value, ctx);
        // Written as a negated comparison so that NaN fails too, since NaN > 0 is false: 0.5
        // passes, while 0 and -2 are reported. The message quotes the JSON value rather than the
        // converted float.
        if (!(out.value > 0.0f)) ctx.Fail("a mass must be above 0, got " + v.dump());
    }
};

// The registrations run as the initialiser of a function-local static: the first call does them,
// later calls skip them, and a second thread arriving meanwhile waits for the end. If one of them
// throws, the static stays uninitialised and the next call starts again from the top.
void EnsurePhysicsTypes() {
    // Explicit rather than static registrars: a static library drops unreferenced objects.
    static const bool once = [] {
        // The names are the spellings used for the enum in files, so renaming one breaks the files
        // that hold it. The enum comes ahead of Rigidbody2D, whose bodyType has this type.
        RegisterEnum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                                       {"Kinematic", RigidbodyType2D::Kinematic},
                                       {"Static", RigidbodyType2D::Static}});
        // Mass is declared as MassField instead of float, which is what routes it through the
        // check above; drag, angularDrag and gravityScale use the ordinary float type.
        TypeRegistry::Register<Rigidbody2D, Component>("Rigidbody2D", [](TypeBuilder<Rigidbody2D>& type) {
            type.Property<RigidbodyType2D>("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
                .Property<bool>("useAutoMass", &Rigidbody2D::useAutoMass, &Rigidbody2D::SetUseAutoMass)
                .Property<Rigidbody2D::MassField>("mass", &Rigidbody2D::massField, &Rigidbody2D::SetMassField)
                .Property<float>("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag)
                .Property<float>("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag)
                .Property<float>("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
                .Property<bool>("freezeRotation", &Rigidbody2D::freezeRotation,
                                &Rigidbody2D::SetFreezeRotation);
        });
        // The properties common to the shapes are described once here; each shape below names
        // Collider2D as its base and adds just its own geometry.
        TypeRegistry::Register<Collider2D, Behaviour>("Collider2D", [](TypeBuilder<Collider2D>& type) {
            type.Property<bool>("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
                .Property<Vector2>("offset", &Collider2D::offset, &Collider2D::SetOffset)
                .Property<float>("density", &Collider2D::density, &Collider2D::SetDensity)
                .Property<float>("friction", &Collider2D::friction, &Collider2D::SetFriction)
                .Property<float>("bounciness", &Collider2D::bounciness, &Collider2D::SetBounciness);
        });
        TypeRegistry::Register<PolygonCollider2D, Collider2D>(
            "PolygonCollider2D", [](TypeBuilder<PolygonCollider2D>& type) {
                // The whole list of paths is one property, so setting it is a single SetPaths call
                // with one Changed(), not one for each path.
                type.Property<std::vector<std::vector<Vector2>>>("paths", &PolygonCollider2D::paths,
                                                                 &PolygonCollider2D::SetPaths);
            });
        TypeRegistry::Register<BoxCollider2D, Collider2D>(
            "BoxCollider2D", [](TypeBuilder<BoxCollider2D>& type) {
                type.Property<Vector2>("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
            });
        TypeRegistry::Register<CircleCollider2D, Collider2D>(
            "CircleCollider2D", [](TypeBuilder<CircleCollider2D>& type) {
                type.Property<float>("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
            });
        // This struct and JointAngleLimits2D are values, not components, hence no base type. Both
        // come ahead of HingeJoint2D, whose motor and limits hold them.
        TypeRegistry::Register<JointMotor2D>("JointMotor2D", [](TypeBuilder<JointMotor2D>& type) {
            type.Field("motorSpeed", &JointMotor2D::motorSpeed)
                .Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
        });
        TypeRegistry::Register<JointAngleLimits2D>(
            "JointAngleLimits2D", [](TypeBuilder<JointAngleLimits2D>& type) {
                type.Field("min", &JointAngleLimits2D::min).Field("max", &JointAngleLimits2D::max);
            });
        TypeRegistry::Register<Joint2D, Behaviour>("Joint2D", [](TypeBuilder<Joint2D>& type) {
            type.Field("connectedBody", &Joint2D::connectedBody)
                .Field("enableCollision", &Joint2D::enableCollision);
        });
        TypeRegistry::Register<AnchoredJoint2D, Joint2D>(
            "AnchoredJoint2D", [](TypeBuilder<AnchoredJoint2D>& type) {
                type.Field("anchor", &AnchoredJoint2D::anchor)
                    .Field("connectedAnchor", &AnchoredJoint2D::connectedAnchor)
                    .Field("autoConfigureConnectedAnchor", &AnchoredJoint2D::autoConfigureConnectedAnchor);
            });
        TypeRegistry::Register<HingeJoint2D, AnchoredJoint2D>(
            "HingeJoint2D", [](TypeBuilder<HingeJoint2D>& type) {
                type.Field("useMotor", &HingeJoint2D::useMotor)
                    .Field("motor", &HingeJoint2D::motor)
                    .Field("useLimits", &HingeJoint2D::useLimits)
                    .Field("limits", &HingeJoint2D::limits);
            });
        TypeRegistry::Register<SpringJoint2D, AnchoredJoint2D>(
            "SpringJoint2D", [](TypeBuilder<SpringJoint2D>& type) {
                type.Field("distance", &SpringJoint2D::distance)
                    .Field("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance)
                    .Field("frequency", &SpringJoint2D::frequency)
                    .Field("dampingRatio", &SpringJoint2D::dampingRatio);
            });
        // The value carries no meaning; the static merely needs something to be initialised with.
        return true;
    }();
    (void)once;
}

}  // namespace eng
