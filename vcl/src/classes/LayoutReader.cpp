// Reads a form's layout: creates its components, sets their properties, stores them in the
// form's published fields and binds the handlers its events name.
#include "classes/ClassRegistry.h"
#include "classes/LayoutParser.h"
#include "classes/PropertyTable.h"
#include "classes/Resources.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace vcl {
namespace {

// Finds an event's handler by exact name among the methods of the form's binding, which must
// outlive the resolver.
class BindingResolver : public HandlerResolver
{
public:
    explicit BindingResolver(const LayoutBinding& Binding) : FBinding(Binding) {}

    TNotifyEvent Resolve(const std::string& Name) const override
    {
        for (const auto& [MethodName, Handler] : FBinding.Methods)
            if (MethodName == Name) return Handler;
        throw EReadError(FBinding.ClassName + " has no handler named " + Name);
    }

private:
    const LayoutBinding& FBinding;
};

// Fills one form from one layout. FCreated and FClassNames gather entries while components are
// created and are used afterwards, by Read and BindFields, so a reader serves for a single Read.
class LayoutReader
{
public:
    LayoutReader(TForm& Form, const LayoutBinding& Binding)
        : FForm(Form), FBinding(Binding), FResolver(Binding), FSource(ResourceName(Binding.ClassName))
    {
    }

    void Read()
    {
        std::span<const std::uint8_t> Data = FindResource(FSource);
        LayoutObject Root = ParseLayout({reinterpret_cast<const char*>(Data.data()), Data.size()}, FSource);
        // Checked before the form is touched, so a layout of another class leaves it unchanged.
        if (Root.ClassName != FBinding.ClassName)
            throw EReadError(FSource + ": the layout describes " + Root.ClassName + ", not " +
                             FBinding.ClassName);
        FForm.SetName(Root.Name);
        ApplyProperties(FForm, Root);
        for (const LayoutObject& Child : Root.Children) CreateComponent(Child, FForm);
        // Fields are bound once all components exist. Loaded comes last, when properties, events
        // and fields are set: first the created components, parents before their children, then
        // the form.
        BindFields();
        for (TComponent* Component : FCreated) LayoutReaderAccess::Loaded(*Component);
        LayoutReaderAccess::Loaded(FForm);
    }

private:
    // Layouts are looked up under the class name in capitals: TOptionForm becomes TOPTIONFORM. The
    // lambda takes an unsigned char because toupper is undefined for negative values other than
    // EOF.
    static std::string ResourceName(const std::string& ClassName)
    {
        std::string Name = ClassName;
        std::transform(Name.begin(), Name.end(), Name.begin(),
                       [](unsigned char C) { return std::toupper(C); });
        return Name;
    }

    [[noreturn]] void Fail(int Line, const std::string& Component, const std::string& What) const
    {
        throw EReadError(FSource + ", line " + std::to_string(Line) + ": " + Component + ": " + What);
    }

    void CreateComponent(const LayoutObject& Object, TWinControl& Parent)
    {
        const ComponentFactory* Factory = FindClass(Object.ClassName);
        if (!Factory)
            throw EClassNotFound(FSource + ", line " + std::to_string(Object.Line) + ": " + Object.Name +
                                 ": class " + Object.ClassName + " not found");
        // The form is the owner at every depth, so names must be unique across the whole form,
        // while Parent follows the nesting of the layout.
        TComponent* Component = (*Factory)(&FForm);
        FCreated.push_back(Component);
        FClassNames[Object.Name] = Object.ClassName;
        try {
            // SetName knows nothing of the layout, so its error for a duplicate name is raised
            // again with the source and line.
            Component->SetName(Object.Name);
        } catch (const Exception& E) {
            Fail(Object.Line, Object.Name, E.Message());
        }
        auto* Control = dynamic_cast<TControl*>(Component);
        // The parent is set before the properties, so their setters run on a control already in
        // its place. A component that is no TControl gets its properties but no parent.
        if (Control) Control->SetParent(&Parent);
        ApplyProperties(*Component, Object);
        if (Object.Children.empty()) return;
        auto* Container = dynamic_cast<TWinControl*>(Component);
        if (!Container)
            Fail(Object.Line, Object.Name, "a " + Object.ClassName + " cannot hold other controls");
        // The recursion is bounded, as ParseLayout refuses deep nesting.
        for (const LayoutObject& Child : Object.Children) CreateComponent(Child, *Container);
    }

    // Setters and converters throw a bare reason such as "expected an integer"; the line, object
    // and property are added here.
    void ApplyProperties(TPersistent& Target, const LayoutObject& Object)
    {
        for (const LayoutProperty& Property : Object.Properties) {
            try {
                ApplyProperty(Target, Property);
            } catch (const Exception& E) {
                Fail(Property.Line, Object.Name + "." + Property.Name, E.Message());
            }
        }
    }

    // Walks a dotted name one part at a time. For Font.Height the first pass finds Font and moves
    // Object to the font, and the second finds Height in the font's own table and calls its
    // setter. Font alone fails, having no setter, and so does a part after a plain value.
    void ApplyProperty(TPersistent& Target, const LayoutProperty& Property)
    {
        TPersistent* Object = &Target;
        std::string_view Path = Property.Name;
        for (;;) {
            std::size_t Dot = Path.find('.');
            const PropertyEntry* Entry = Object->Properties().Find(std::string(Path.substr(0, Dot)));
            if (!Entry) throw EReadError("unknown property");
            if (Dot == std::string_view::npos) {
                if (!Entry->Set) throw EReadError("is an object, not a value");
                Entry->Set(*Object, Property.Value, FResolver);
                return;
            }
            if (!Entry->Object) throw EReadError("has no properties of its own");
            Object = &Entry->Object(*Object);
            Path.remove_prefix(Dot + 1);
        }
    }

    void BindFields()
    {
        for (const auto& [Name, Store] : FBinding.Fields) {
            TComponent* Component = FForm.FindComponent(Name);
            if (!Component)
                throw EReadError(FSource + ": " + FBinding.ClassName + "." + Name +
                                 ": no component of that name");
            // Store answers false when the component is not of the field's type; the class
            // recorded at creation then goes into the message.
            if (!Store(Component))
                throw EReadError(FSource + ": " + FBinding.ClassName + "." + Name +
                                 ": the layout makes it a " + FClassNames[Name] +
                                 ", which the field cannot hold");
        }
    }

    TForm& FForm;
    const LayoutBinding& FBinding;
    BindingResolver FResolver;
    std::string FSource;
    // Not owned here; kept in creation order for the Loaded calls.
    std::vector<TComponent*> FCreated;
    std::map<std::string, std::string> FClassNames;
};

} // namespace

void ReadFormLayout(TForm& Form, const LayoutBinding& Binding)
{
    LayoutReader(Form, Binding).Read();
}

} // namespace vcl
